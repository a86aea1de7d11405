#!/usr/bin/env bash
# Screenshots of the program's main window, its date picker's calendar and
# its About box on an Xvfb display
# of its own, in French, so that a start-up change can be shown to leave every
# pixel as it was (compare two folders with `compare -metric AE`); the window
# icons are saved as text.
#   screenshot.sh BUILD_DIR OUT_DIR
# Environment: DISPLAY_NUMBER (default 11). Needs xvfb, xdotool, imagemagick, x11-utils.
set -euo pipefail

build=$(cd "${1:?usage: screenshot.sh BUILD_DIR OUT_DIR}" && pwd)
mkdir -p "${2:?usage: screenshot.sh BUILD_DIR OUT_DIR}"
out=$(cd "$2" && pwd)
display=":${DISPLAY_NUMBER:-11}"

work=$(mktemp -d)
xvfb_pid=
program_pid=
trap '[ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
      [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
export DISPLAY=$display QT_QPA_PLATFORM=xcb LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 \
  XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"

(cd "$work" && exec "$build/ui/dodurada") &
program_pid=$!
main=$(xdotool search --sync --onlyvisible --name '^almana$' | head -1)
sleep 1
import -window "$main" "$out/main-window.png"
xprop -len 10000000 -f _NET_WM_ICON 32c -id "$main" _NET_WM_ICON >"$out/main-window-icon.txt"

# The date picker's month calendar, with its arrows drawn from the style.
xdotool mousemove --window "$main" 685 408 click 1
sleep 1
import -window root "$out/date-popup.png"
xdotool key Escape
sleep 0.3

# The About box. Its face winks 200 ms in every 1200: a shot may catch the
# wink, which then differs from a shot of the open-eyed face.
xdotool mousemove --window "$main" 540 50 click 1
box=$(xdotool search --sync --onlyvisible --name '^A propos\.$' | head -1)
sleep 1.1
import -window "$box" "$out/about-box.png"
xprop -len 10000000 -f _NET_WM_ICON 32c -id "$box" _NET_WM_ICON >"$out/about-box-icon.txt"
echo "$out/main-window.png $out/about-box.png"
