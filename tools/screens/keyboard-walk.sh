#!/usr/bin/env bash
# The main window used with the keyboard alone, as a French user does it on a
# desktop with a window manager (Xvfb + openbox, real key presses):
#   00-start.png … 12-lquitter.png   Tab through the controls in keyboard
#                                    order, one screenshot per control, each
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
default_display=:58
source tools/screens/start.sh
rm -f "$out"/*.png
own_copy
mkdir -p "$folder/data"
start_program env XDG_DATA_HOME="$folder/data" "$folder/dodurada"
program=$app
shot() { sleep 0.3; import -window root "$out/$1"; }
press() { xdotool key --clearmodifiers "$@"; }
gone() {
  for _ in $(seq 30); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "a window named $1 is still open" >&2
  return 1
}

shot 00-start.png
chain=(leapropo ScrollBar1 ScrollBar2 RichEdit1 lenregistrer DateTimePicker1 Calendar1
       pourimprimer boutoncouleur latailleimpress lirelemois lquitter)
for i in "${!chain[@]}"; do
  press Tab
  shot "$(printf '%02d' $((i + 1)))-${chain[i]}.png"
done

# The focus is on "Quitter"; one Tab on is "A propos".
press Tab
press Return
wait_for_window '^A propos\.$' >/dev/null || { echo "Enter did not open the About box" >&2; exit 1; }
shot 13-about-enter.png
press Escape
gone '^A propos\.$'
shot 14-about-closed-by-escape.png

# Back in the main window: "A propos", then the year bar and the month bar.
xdotool windowactivate --sync "$window"
arrow=Right
[[ $(date +%m) == 12 ]] && arrow=Left
press Tab Tab "$arrow"
shot 15-month-arrow.png

# On to "Lire le mois courant", the last control of the order.
for _ in $(seq 8); do press Tab; done
press Return
wait_for_window '^Dodurada$' >/dev/null || { echo "Enter did not read the month" >&2; exit 1; }
shot 16-message-box.png
press Escape
gone '^Dodurada$'
shot 17-message-closed-by-escape.png

press ctrl+q
for _ in $(seq 30); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program" 2>/dev/null; then
  echo "Ctrl+Q did not end the program" >&2
  exit 1
fi
echo "screenshots in $out"
