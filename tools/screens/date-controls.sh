#!/usr/bin/env bash
# Screenshots of the date picker, the month grid and the captions, as a French
# user sees them on a desktop with a window manager (Xvfb + openbox):
#   1-window.png      the window at start
#   2-typed.png       the picker while a year is typed into it
#   3-committed.png   after Enter: the typed month shown
#   4-dropdown.png    the picker's drop-down calendar open
#   5-sunday.png      a month that starts on a Sunday (September 2024)
#   6-captions.png    the captions of Panel1 and the note above it
# Usage: tools/screens/date-controls.sh [build dir] [output dir] [display]
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/screens/start.sh
start_program "$build/ui/dodurada"
shot 1-window.png

# Where the picker is in the window: the menu bar (21 px in this style),
# Panel2 at (432, 368) and the picker at (88, 12), 177 x 21.
menu=21
picker_x=$((432 + 88))
picker_y=$((menu + 368 + 12 + 10))
# The captions of Panel1 and the note above it.
import -window "$window" -crop 400x140+420+$((menu + 220)) +repage "$out/6-captions.png"

# The year is at the right of the text; the drop-down arrow at the far right.
# The picker, beside the sheet's blinking caret: its changes are looked for
# in the controls' column.
column=1000x2000+402+0
# Runs the command given and waits until the controls' column shows its
# outcome, drawn.
see() { run_and_see "$window" "$column" "$@" || { echo "$* changed nothing" >&2; exit 1; }; }
# The picker's year, where typing goes.
click_year() { xdotool mousemove --window "$window" $((picker_x + 150)) $picker_y click 1; }
type_2070() { click_year && xdotool type --delay 120 "2070"; }
type_september_2024() {
  click_year && xdotool type --delay 100 "2024" && xdotool key Left &&
    xdotool type --delay 100 "9" && xdotool key Tab
}
see type_2070
shot 2-typed.png
see xdotool key Return
shot 3-committed.png

# The drop-down arrow is at the picker's right end.
windows=$(shown_windows_of "$app")
xdotool mousemove --window "$window" $((picker_x + 170)) $picker_y click 1
popup=$(wait_for_new_window "$app" "$windows") || { echo "the drop-down did not open" >&2; exit 1; }
wait_for_still_picture "$popup" || { echo "the drop-down was not drawn" >&2; exit 1; }
shot 4-dropdown.png
xdotool key Escape
wait_for_unmap "$popup" && wait_for_focus "$window" && wait_for_still_picture "$window" ||
  { echo "the drop-down did not close" >&2; exit 1; }

# September 2024 starts on a Sunday: type it into the picker.
see type_september_2024
shot 5-sunday.png
echo "screenshots in $out"
