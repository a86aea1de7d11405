#!/usr/bin/env bash
# The main window used with the keyboard alone, as a French user does it on a
# desktop with a window manager (Xvfb + openbox, real key presses):
#   00-start.png … 12-RichEdit1.png  Tab through the controls in keyboard
#                                    order from the sheet, where the focus
#                                    starts, one screenshot per control, each
#                                    showing where the focus is
#   13-about-enter.png               Enter on "A propos": the About box
#   14-about-closed-by-escape.png    Escape has closed it
#   15-month-arrow.png               an arrow key on the month bar (left in
#                                    December, right otherwise)
#   16-message-box.png               Enter on "Lire le mois courant"
#   17-message-closed-by-escape.png  Escape has closed the message box
# and the program ends on Ctrl+Q. The program runs from a copy in an empty
# folder, so no month file is found. Fails when a step does not happen.
# Usage: tools/screens/keyboard-walk.sh [build dir] [output dir] [display]
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/screens/start.sh
rm -f "$out"/*.png
own_copy
mkdir -p "$folder/data"
start_program env XDG_DATA_HOME="$folder/data" "$folder/dodurada"
program=$app
press() { xdotool key --clearmodifiers "$@"; }
# The controls' column, right of the sheet, whose blinking caret would show a
# change where there is none: every step of the walk changes a mark here.
column=1000x2000+402+0
# Presses the keys given and waits until the controls' column shows the
# change, then holds still.
press_and_see() {
  run_and_see "$window" "$column" press "$@" ||
    { echo "the keys $* changed nothing" >&2; exit 1; }
}
# Waits for a window named $1, focused and drawn.
dialog() {
  local id
  id=$(wait_for_window "$1") || return 1
  wait_for_focus "$id" && wait_for_still_picture "$id"
}
# Waits until the window named $1 is gone and the main window has the focus
# again, drawn.
back() {
  wait_for_no_window "$1" || { echo "a window named $1 is still open" >&2; exit 1; }
  wait_for_focus "$window" && wait_for_still_picture "$window" "$column" ||
    { echo "the window did not get the focus back" >&2; exit 1; }
}

shot 00-start.png
chain=(lenregistrer DateTimePicker1 Calendar1 pourimprimer boutoncouleur latailleimpress
       lirelemois lquitter leapropo ScrollBar1 ScrollBar2 RichEdit1)
for i in "${!chain[@]}"; do
  press_and_see Tab
  shot "$(printf '%02d' $((i + 1)))-${chain[i]}.png"
done

# The focus is back on the sheet; three controls back is "A propos".
press_and_see shift+Tab shift+Tab shift+Tab
press Return
dialog '^A propos\.$' || { echo "Enter did not open the About box" >&2; exit 1; }
shot 13-about-enter.png
press Escape
back '^A propos\.$'
shot 14-about-closed-by-escape.png

# Back in the main window: "A propos", then the year bar and the month bar.
arrow=Right
[[ $(date +%m) == 12 ]] && arrow=Left
press_and_see Tab Tab "$arrow"
shot 15-month-arrow.png

# On to "Lire le mois courant", the last control of the order.
press_and_see Tab Tab Tab Tab Tab Tab Tab Tab
press Return
dialog '^Dodurada$' || { echo "Enter did not read the month" >&2; exit 1; }
shot 16-message-box.png
press Escape
back '^Dodurada$'
shot 17-message-closed-by-escape.png

press ctrl+q
wait_for_end "$program" || { echo "Ctrl+Q did not end the program" >&2; exit 1; }
echo "screenshots in $out"
