#!/usr/bin/env bash
# A French user reaches the month's commands from the "Mois" menu with real
# keys, under a window manager (Xvfb + openbox). Screenshots:
#   1-menu.png            the "Mois" menu open (Alt+M)
#   2-versions.png        "Versions précédentes…" after three saves
#   3-version-older.png   the next older version chosen, its preview
#   4-restored.png        Enter: the older version on the sheet, unsaved
#   5-save-dialog.png     Ctrl+E, the print choices as they are: the save
#                         dialog proposing the PDF's name
#   6-pdf-page.png        the PDF's first page, drawn by pdftoppm
#   7-no-printer.png      the menu's direct "Imprimer" with no printer: the
#                         box offering the PDF
# Then Ctrl+Q and Alt+N (Ne pas enregistrer): the program must end.
# It fails when a window does not come or the PDF is not written.
# Usage: tools/screens/month-menu.sh [build dir] [output dir] [display]
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/screens/start.sh

# A copy of its own beside its month files, a home of its own with a
# documents folder, and no printer: nothing the user has is touched.
own_copy
mkdir -p "$folder/home/Documents"
start_program env HOME="$folder/home" XDG_DATA_HOME="$folder/share" \
  XDG_CONFIG_HOME="$folder/home/.config" CUPS_SERVER="$folder/nobody-listens.sock" "$folder/dodurada"
# Waits for a window named $1, focused and drawn; its id in $shown.
need() {
  shown=$(wait_for_window "$1") && wait_for_focus "$shown" && wait_for_still_picture "$shown" ||
    { echo "no window named $1 came" >&2; exit 1; }
}
# Waits until the window named $1 is gone and the main window is focused.
gone() {
  wait_for_no_window "$1" && wait_for_focus "$window" ||
    { echo "the window named $1 stayed" >&2; exit 1; }
}
next_second() { (($(date +%s) > $1)); }

# The sheet at (0, 24) below the 21 px menu bar takes the notes.
xdotool mousemove --window "$window" 200 $((21 + 24 + 320)) click 1

# Three saves of growing notes: the month file and two kept versions, a
# second apart so their names differ.
for note in " premier essai" " deuxième essai" " troisième essai"; do
  xdotool key ctrl+End
  xdotool type --delay 40 "$note"
  xdotool key ctrl+s
  need '^Information$'
  saved_at=$(date +%s)
  xdotool key Return
  gone '^Information$'
  wait_until next_second "$saved_at"
done

windows=$(shown_windows_of "$app")
xdotool key alt+m
menu=$(wait_for_new_window "$app" "$windows") && wait_for_still_picture "$menu" ||
  { echo "the menu did not open" >&2; exit 1; }
shot 1-menu.png
xdotool key v
need '^Versions précédentes de '
shot 2-versions.png
before=$(picture_of "$shown")
xdotool key Down
wait_for_new_picture "$shown" "$before" && wait_for_still_picture "$shown" ||
  { echo "Down did not choose the older version" >&2; exit 1; }
shot 3-version-older.png
before=$(picture_of "$window" 400x2000+0+0)
xdotool key Return
gone '^Versions précédentes de '
wait_for_new_picture "$window" "$before" 400x2000+0+0 && wait_for_still_picture "$window" ||
  { echo "the restored version was not shown" >&2; exit 1; }
shot 4-restored.png

xdotool key ctrl+e
need '^Exporter en PDF : mois et disposition$'
xdotool key Return
# The file chooser comes next and takes the focus from the main window.
wait_for_no_window '^Exporter en PDF : mois et disposition$' ||
  { echo "the PDF's choices stayed" >&2; exit 1; }
need '^Exporter en PDF$'
shot 5-save-dialog.png
xdotool key Return
gone '^Exporter en PDF$'
pdf="$folder/home/Documents/Dodurada_$(date +%-m)_$(date +%Y).pdf"
written() { [[ -s "$1" ]]; }
wait_until written "$pdf" || { echo "the PDF was not written at $pdf" >&2; exit 1; }
pdftoppm -f 1 -l 1 -r 80 -png -singlefile "$pdf" "$out/6-pdf-page"

# The direct print is the menu's eighth item.
# The menu drops down over the window, in a window of its own.
run_and_see root "" xdotool key alt+m || { echo "the menu did not open" >&2; exit 1; }
for _ in $(seq 7); do xdotool key Down; done
xdotool key Return
need '^Dodurada$'
shot 7-no-printer.png
xdotool key Escape
gone '^Dodurada$'

xdotool key ctrl+q
need '^Dodurada$'
xdotool key alt+n
wait_for_end "$app" || { echo "the program did not end" >&2; exit 1; }
echo "screenshots in $out"
