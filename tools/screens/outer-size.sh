#!/usr/bin/env bash
# The main window's outer size under a window manager: starts the program a
# few times, measures the window manager's frame around the window and takes
# a screenshot of the last start. The frame must measure 835x749.
#
# Usage: tools/screens/outer-size.sh [program] [out-dir] [starts]
# Needs xvfb, openbox, xdotool, x11-utils, imagemagick; a free display.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath "${1:-$here/build/ui/dodurada}")
out=${2:-/tmp/dodurada-screens}
starts=${3:-5}
mkdir -p "$out"
source "$here/tools/screens/desktop.sh"

status=0
for ((start = 1; start <= starts; ++start)); do
  LC_ALL=fr_FR.UTF-8 "$program" >/dev/null 2>&1 &
  app=$!
  window=$(wait_for_window '^almana$') && wait_for_frame "$window" ||
    { echo "start $start: no window"; status=1; continue; }
  # The program sizes its frame once it is framed: its answer is looked for
  # until it comes, and measured after.
  outer_of() {
    frame=$(xwininfo -id "$window" -tree | awk '/Parent window id/ {print $4}')
    outer=$(xwininfo -id "$frame" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
  }
  designed() { outer_of && [[ "$outer" == 835x749 ]]; }
  wait_until designed || true
  at=$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x "," y}')
  client=$(xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
  echo "start $start: outer $outer at $at, client $client"
  [[ "$outer" == 835x749 ]] || status=1
  ((start < starts)) || import -window root "$out/outer-size.png"
  kill "$app"
  wait "$app" 2>/dev/null || true
done
echo "screenshot: $out/outer-size.png"
exit $status
