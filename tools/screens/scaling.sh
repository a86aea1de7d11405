#!/usr/bin/env bash
# The main window and the About box on desktops scaled to 150 % and 200 %
# (QT_SCALE_FACTOR), on a screen big enough for the whole window: a
# screenshot of each, to check that every picture is sharp and every text
# whole.
#
# Usage: tools/screens/scaling.sh [program] [out-dir]
# Needs xvfb, openbox, xdotool, x11-utils, imagemagick; a free display.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath "${1:-$here/build/ui/dodurada}")
out=${2:-/tmp/dodurada-screens}
mkdir -p "$out"
SCREEN_SIZE=2560x1600 source "$here/tools/screens/desktop.sh"

for scale in 1.5 2; do
  LC_ALL=fr_FR.UTF-8 QT_SCALE_FACTOR=$scale "$program" >/dev/null 2>&1 &
  app=$!
  window=$(wait_for_window '^almana$') && wait_for_frame "$window" && wait_for_focus "$window" &&
    wait_for_still_picture "$window" || { echo "no window at $scale" >&2; exit 1; }
  import -window "$window" "$out/scaling-$scale-window.png"
  # "A propos", at its place in the client area below the menu bar.
  xdotool mousemove --window "$window" \
    "$(awk -v s="$scale" 'BEGIN {printf "%d", 544 * s}')" \
    "$(awk -v s="$scale" 'BEGIN {printf "%d", 42 * s}')" click 1
  about=$(wait_for_window '^A propos\.$') && wait_for_focus "$about" &&
    wait_for_still_picture "$about" || { echo "no About box at $scale" >&2; exit 1; }
  import -window "$about" "$out/scaling-$scale-about.png"
  echo "screenshots: $out/scaling-$scale-window.png $out/scaling-$scale-about.png"
  kill "$app"
  wait "$app" 2>/dev/null || true
done
