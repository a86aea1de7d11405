#!/usr/bin/env bash
# A French user types a note, then moves the month bar: the program asks
# before the note goes. Escape keeps it. Screenshots, under a window manager
# (Xvfb + openbox), with real input:
#   1-note.png           the note typed into the sheet of this month
#   2-question.png       the question after a click on the month bar's arrow
#   3-kept.png           after Escape: the note, the bar and the sheet as they were
#   4-drag-question.png  the question after a drag of the month bar's thumb
#   5-drag-kept.png      after Escape: the same
#   6-quit-question.png  the question after Ctrl+Q
#   7-close-question.png the question after Alt+F4, the window manager's close
#   8-pick-question.png  the question after a day of last month is picked in
#                        the picker's drop-down
#   9-pick-kept.png      after Escape: the picker back on the sheet's month
#  10-typed-question.png the question after a year typed into the picker
#  11-typed-kept.png     after Escape: the same
# Then Ctrl+Q and Enter (Enregistrer): the program must end, leaving the note
# in the month file beside it.
# It fails when a question does not come, or comes again by itself.
# Usage: tools/screens/unsaved-notes.sh [build dir] [output dir] [display]
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/screens/start.sh

# A copy of its own, which keeps its month files beside itself, and a data
# folder of its own: nothing the user has is touched.
own_copy
start_program env XDG_DATA_HOME="$folder/share" "$folder/dodurada"

# Places in the window, below the menu bar (21 px in this style): the sheet
# at (0, 24), 401 x 641; the month bar at (440, 192), 297 x 17, on today's
# month. Its arrow and its thumb's drag go towards the middle of the year.
menu=21
bar_y=$((menu + 192 + 8))
month=$(date +%-m)
if ((month > 6)); then
  arrow_x=$((440 + 8)) step=-40
else
  arrow_x=$((440 + 297 - 8)) step=40
fi
# The thumb: 17 px arrows at both ends, a thumb of about 22 px in between.
thumb_x=$((440 + 17 + (297 - 34 - 22) * (month - 1) / 11 + 11))

# Waits for the question, focused and drawn: keys typed from then on answer it.
question() {
  local question
  question=$(wait_for_window '^Dodurada$') || { echo "no question came" >&2; exit 1; }
  wait_for_focus "$question" || { echo "the question did not get the focus" >&2; exit 1; }
  wait_for_still_picture "$question" || { echo "the question was not drawn" >&2; exit 1; }
}

# Shows the question, screenshots it into $1 and answers Escape; the
# question must then be gone for good.
escape_question() {
  question
  shot "$1"
  xdotool key Escape
  wait_for_no_window '^Dodurada$' || { echo "Escape did not close the question" >&2; exit 1; }
  wait_for_focus "$window" || { echo "the window did not get the focus back" >&2; exit 1; }
  # Not a wait: a bar that still thought itself held would repeat its step,
  # and ask again, within its first repeat's delay; this looks for that long.
  sleep 1.5
  if shown_window '^Dodurada$' >/dev/null; then
    echo "the question came again by itself" >&2
    exit 1
  fi
}

# The note, at the end of a line in the middle of the sheet.
xdotool mousemove --window "$window" 200 $((menu + 24 + 320)) click 1
xdotool key End
xdotool type --delay 60 " rendez-vous chez le dentiste"
# The recovery written at the pause in the typing holds the whole note: the
# program has taken every key, and drawn it.
note_kept() { grep -qs "rendez-vous chez le dentiste" "$folder/share/Dodurada/Récupération"/*.rtf; }
wait_until note_kept || { echo "the note typed was not taken" >&2; exit 1; }
shot 1-note.png

xdotool mousemove --window "$window" $arrow_x $bar_y click 1
escape_question 2-question.png
shot 3-kept.png

xdotool mousemove --window "$window" $thumb_x $bar_y mousedown 1
xdotool mousemove_relative --sync -- $step 0
xdotool mousemove_relative --sync -- $step 0
xdotool mouseup 1
escape_question 4-drag-question.png
shot 5-drag-kept.png

xdotool key ctrl+q
escape_question 6-quit-question.png
xdotool key alt+F4
escape_question 7-close-question.png

# The picker: Panel2 at (432, 368), the picker at (88, 12), 177 x 21; its
# drop-down arrow at its right end, the year at the right of its text.
picker_x=$((432 + 88))
picker_y=$((menu + 368 + 12 + 10))
windows=$(shown_windows_of "$app")
xdotool mousemove --window "$window" $((picker_x + 170)) $picker_y click 1
wait_for_new_window "$app" "$windows" >/dev/null ||
  { echo "the picker's drop-down did not open" >&2; exit 1; }
# Page Up picks the same day of last month, and so asks: a key more would
# answer the question, or not, as the question came before it or after.
xdotool key Page_Up
escape_question 8-pick-question.png
shot 9-pick-kept.png
xdotool mousemove --window "$window" $((picker_x + 150)) $picker_y click 1
xdotool type --delay 120 "2030"
xdotool key Return
escape_question 10-typed-question.png
shot 11-typed-kept.png

xdotool key ctrl+q
question
xdotool key Return
wait_for_end "$app" || { echo "the program did not end" >&2; exit 1; }
grep -q "rendez-vous chez le dentiste" "$folder/Dodurada_${month}_$(date +%Y).rtf" || {
  echo "the note was not saved" >&2
  exit 1
}
echo "screenshots in $out"
