#!/usr/bin/env bash
# Screenshots of the program's main window as it starts, its date picker's
# calendar, the window after a month change, the sheet focused from the
# keyboard, the sheet focused and scrolled under a long note, and the About
# box, on an Xvfb display of its own, in French, so that a change can be shown
# to leave every pixel as it was (compare two folders with
# `compare -metric AE`); the window icons are saved as text.
#   screenshot.sh BUILD_DIR OUT_DIR
# Environment: DISPLAY_NUMBER (default: a free one); SCALE (default 1), the program's
# QT_SCALE_FACTOR (the screen grows with it); STATE_DIR, the folder of the
# program's XDG_CACHE_HOME, XDG_CONFIG_HOME and XDG_DATA_HOME (default: a new
# folder, so the captions are fitted, none taken from an earlier start).
# Needs xvfb, xdotool, imagemagick, x11-utils.
set -euo pipefail

build=$(cd "${1:?usage: screenshot.sh BUILD_DIR OUT_DIR}" && pwd)
mkdir -p "${2:?usage: screenshot.sh BUILD_DIR OUT_DIR}"
out=$(cd "$2" && pwd)
display=${DISPLAY_NUMBER:+:$DISPLAY_NUMBER}
scale=${SCALE:-1}
screen_size="$((1280 * scale))x$((1024 * scale))"

work=$(mktemp -d)
xvfb_pid=
program_pid=
trap '[ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
      [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
# The user's own choices, notes and cache stay out. The notes typed below,
# left for recovery when the program is ended, would be offered to the next
# run: they are removed.
state=${STATE_DIR:-$work}
export DISPLAY=$display QT_QPA_PLATFORM=xcb LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 \
  XDG_RUNTIME_DIR=$work/runtime XDG_CACHE_HOME=$state/cache XDG_CONFIG_HOME=$state/config \
  XDG_DATA_HOME=$state/data
rm -rf "$XDG_DATA_HOME/Dodurada"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
if [ "$scale" != 1 ]; then export QT_SCALE_FACTOR=$scale; fi

# A point of the window given in the layout's pixels.
at() { echo "$(($1 * scale)) $(($2 * scale))"; }
click() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$main" $(at "$1" "$2") click 1
}

(cd "$work" && exec "$build/ui/dodurada") &
program_pid=$!
main=$(xdotool search --sync --onlyvisible --name '^almana$' | head -1)
sleep 1
import -window "$main" "$out/main-window.png"
xprop -len 10000000 -f _NET_WM_ICON 32c -id "$main" _NET_WM_ICON >"$out/main-window-icon.txt"

# The date picker's month calendar, with its arrows drawn from the style.
click 685 408
sleep 1
import -window root "$out/date-popup.png"
xdotool key Escape
sleep 0.3

# A month change: the month bar's left arrow, below the 18 px menu bar.
click $((440 + 8)) $((192 + 8 + 18))
sleep 1
import -window "$main" "$out/month-change.png"

# Tab from the month bar to the sheet: its focus ring and its caret, which a
# key has just shown (it blinks every half second).
xdotool key Tab
sleep 0.5
xdotool key ctrl+Home
sleep 0.1
import -window "$main" "$out/sheet-focused.png"

# A long note at the end of the sheet scrolls it, and so does the mouse's
# wheel after it; the ring stays on the view's edges.
xdotool key ctrl+End
for line in $(seq 30); do xdotool key Return type "note $line"; done
# shellcheck disable=SC2046
xdotool mousemove --window "$main" $(at 200 400) click 4 click 4 click 4
sleep 0.3
xdotool key Left
sleep 0.1
import -window "$main" "$out/sheet-scrolled.png"

# The About box. Its face winks 200 ms in every 1200: a shot may catch the
# wink, which then differs from a shot of the open-eyed face.
click 540 50
box=$(xdotool search --sync --onlyvisible --name '^A propos\.$' | head -1)
sleep 1.1
import -window "$box" "$out/about-box.png"
xprop -len 10000000 -f _NET_WM_ICON 32c -id "$box" _NET_WM_ICON >"$out/about-box-icon.txt"
echo "$out"
