#!/usr/bin/env bash
# A French user's two days with the program, under a window manager (Xvfb +
# openbox), the clock set by faketime:
#   3 June 2026: a note after the 3rd's line, Ctrl+S, Ctrl+Q.
#   4 June 2026: the program starts on June with yesterday's note; a second
#   note after the 4th's line, Ctrl+S (no question: the sheet came from the
#   file); then Ctrl+Page Down and Ctrl+Page Up: June comes back with both.
# Screenshots:
#   1-yesterday.png    the start on the 4th: yesterday's note, the 3rd bold in the grid
#   2-saved.png        both notes saved, the 3rd and the 4th bold
#   3-back.png         after July and back: both notes still there
#   4-scaled.png       the same month at QT_SCALE_FACTOR=2 on a 1280x720 screen
# It fails when a window does not come, a question is asked, or the month
# file does not hold both notes.
# Usage: tools/screens/month-notes.sh [build dir] [output dir] [display]
# Needs faketime besides the desktop's tools.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/screens/start.sh
own_copy
mkdir -p "$folder/home" && mkdir -m 0700 "$folder/runtime"
file="$folder/Dodurada_6_2026.rtf"

# Starts the program on `day` (faketime's form); its window in $window.
start() {
  start_program env HOME="$folder/home" XDG_DATA_HOME="$folder/share" \
    XDG_CONFIG_HOME="$folder/home/.config" XDG_RUNTIME_DIR="$folder/runtime" \
    faketime "$1" "$folder/dodurada"
}
# Goes with the keys to the end of the sheet's `line`-th visual line (0: the
# blank line above the header; a day's line is 2 + its day, one more for each
# note line above it) and types there.
note_at_line() {
  local window=$1 line=$2 text=$3
  xdotool mousemove --window "$window" 5 300 click 1
  xdotool key ctrl+Home
  for _ in $(seq "$line"); do xdotool key Down; done
  xdotool key End
  xdotool type --delay 40 "$text"
}
# The information box after a save, closed with Enter; no other window.
saved() {
  local box
  box=$(wait_for_window '^Information$') && wait_for_focus "$box" ||
    { echo "the save was not confirmed" >&2; exit 1; }
  if shown_window '^Dodurada$' >/dev/null; then
    echo "a question was asked" >&2
    exit 1
  fi
  xdotool key Return
  wait_for_no_window '^Information$' && wait_for_focus "$window" ||
    { echo "the confirmation did not close" >&2; exit 1; }
}
quit() {
  xdotool key ctrl+q
  wait_for_end "$app" || { echo "Ctrl+Q did not end the program" >&2; exit 1; }
}
# Presses the keys given and waits until the window shows the outcome, drawn.
press_and_see() {
  run_and_see "$window" "" xdotool key "$@" || { echo "the keys $* changed nothing" >&2; exit 1; }
}

start "2026-06-03 10:00:00"
note_at_line "$window" 5 " Garage 9h"
xdotool key ctrl+s
saved
quit

start "2026-06-04 09:00:00"
shot 1-yesterday.png
# The 3rd's note takes a line of its own below the 3rd's rule: the 4th's
# line is one further down.
note_at_line "$window" 7 " Dentiste 14h"
xdotool key ctrl+s
saved
shot 2-saved.png
grep -q "Garage 9h" "$file" && grep -q "Dentiste 14h" "$file" ||
  { echo "the month file lacks a note" >&2; exit 1; }
press_and_see ctrl+Next
press_and_see ctrl+Prior
shot 3-back.png
quit

stop_desktop
SCREEN_SIZE=1280x720 DISPLAY_NUMBER=
source tools/screens/desktop.sh
export QT_SCALE_FACTOR=2
start "2026-06-04 09:00:00"
shot 4-scaled.png
quit
echo "screenshots in $out"
