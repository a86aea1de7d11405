#!/usr/bin/env bash
# A French user prints with Dodurada's own choices, with real keys, under a
# window manager (Xvfb + openbox), no printer installed. Screenshots:
#   1-print-dialog.png    Ctrl+P: the system's print dialog, in French
#   2-print-options.png   its options shown, Dodurada's tab: Mois, Ajuster à
#                         la page, Disposition
#   3-preview-sheet.png   "Aperçu avant impression…": the sheet fitted
#   4-preview-grid.png    Disposition "Grille" chosen in the preview
#   5-pdf-options.png     Ctrl+E: the choices before the PDF (the grid chosen)
#   6-pdf-page-N.png      the PDF's pages, January to March 2027, as grids
# It fails when a window does not come or the PDF is not written.
# Usage: tools/screens/print-choices.sh [build dir] [output dir] [display]
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/screens/start.sh

own_copy
mkdir -p "$folder/home/Documents" "$folder/home/.config/Dodurada"
# Last time the user printed this month, after a range of three months.
cat >"$folder/home/.config/Dodurada/Dodurada.conf" <<'CONF'
[print]
mois=ce-mois-ci
de=2027-01
a=2027-03
ajuster=true
disposition=feuille
CONF
start_program env HOME="$folder/home" XDG_DATA_HOME="$folder/share" \
  XDG_CONFIG_HOME="$folder/home/.config" CUPS_SERVER="$folder/nobody-listens.sock" "$folder/dodurada"
shot() { import -window root "$out/$1"; }
# Waits for the window named $1, drawn; its id in $shown.
need() {
  shown=$(wait_for_window "$1") && wait_for_still_picture "$shown" ||
    { echo "no window named $1 came" >&2; exit 1; }
}
gone() { wait_for_no_window "$1" || { echo "the window named $1 stayed" >&2; exit 1; }; }
# Runs the command given after it, then waits until the window $1 shows its outcome.
see() {
  local id=$1
  shift
  run_and_see "$id" "" "$@" || { echo "nothing changed after: $*" >&2; exit 1; }
}
pdf_written() {
  pdf=$(ls "$folder"/home/Documents/*.pdf 2>/dev/null | head -1 || true)
  [[ -n "$pdf" && -s "$pdf" ]] && pdfinfo "$pdf" >/dev/null 2>&1
}

# A note on the sheet, below the 21 px menu bar.
xdotool mousemove --window "$window" 200 $((21 + 24 + 320)) click 1
xdotool key ctrl+End
xdotool type --delay 30 " Anniversaire de Louise"

xdotool key ctrl+p
need '^Imprimer$'
dialog=$shown
shot 1-print-dialog.png
# "Options >>" opens the dialog's tabs; Dodurada's is the third.
see "$dialog" xdotool key alt+o
see "$dialog" xdotool mousemove --window "$dialog" 190 162 click 1
shot 2-print-options.png
xdotool key Escape
gone '^Imprimer$'

# The menu drops down over the window, in a window of its own.
see root xdotool key alt+m
xdotool key a
need '^Aperçu avant impression$'
shot 3-preview-sheet.png
see "$shown" xdotool key alt+d Down
shot 4-preview-grid.png
xdotool key Escape
gone '^Aperçu avant impression$'

# The PDF of three months, as grids: a preview closed keeps no choice, so
# the grid is chosen again here.
xdotool key ctrl+e
need '^Exporter en PDF : mois et disposition$'
see "$shown" xdotool key alt+u
see "$shown" xdotool key alt+d Down
shot 5-pdf-options.png
xdotool key Return
gone '^Exporter en PDF : mois et disposition$'
need '^Exporter en PDF$'
xdotool key Return
gone '^Exporter en PDF$'
wait_until pdf_written || { echo "the PDF was not written" >&2; exit 1; }
pdftoppm -r 60 -png "$pdf" "$out/6-pdf-page"
echo "PDF: $(basename "$pdf"), $(pdfinfo "$pdf" | sed -n 's/^Pages: *//p') pages"
echo "screenshots in $out"
