#!/usr/bin/env bash
# A French user previews a year and exports it as wall grids, with real keys,
# under a window manager (Xvfb + openbox), no printer installed, in the
# locale given (fr_FR.UTF-8 by default; fr_CA.UTF-8 prints on Letter).
# Screenshots:
#   1-preview.png         "Aperçu avant impression…" of January to December
#                         2027: no error box, the paper named, "Page 1 sur 12"
#   2-preview-page-3.png  two pages on (Page suivante, Page Down)
#   3-preview-zoom.png    Zoom avant (Ctrl++)
#   4-preview-width.png   Ajuster à la largeur (Alt+R)
#   5-pdf-options.png     Ctrl+E: the year as Grille, the paper of the region
#   6-pdf-page-N.png      the PDF's pages
# It fails when a window does not come or the PDF is not written; whether an
# error box came is seen on the screenshots.
# Usage: tools/screens/print-preview.sh [build dir] [output dir] [display] [locale]
set -euo pipefail
cd "$(dirname "$0")/../.."
locale_name=${4:-fr_FR.UTF-8}
source tools/screens/start.sh
# The locale asked for, made when the system lacks it (fr_CA, as a
# Québec user has it).
if ! locale -a | grep -qix "${locale_name/UTF-8/utf-\?8}"; then
  sudo_cmd=()
  ((EUID == 0)) || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" sed -i "s/^# *${locale_name} UTF-8/${locale_name} UTF-8/" /etc/locale.gen
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
export LANG=$locale_name LC_ALL=$locale_name

own_copy
mkdir -p "$folder/home/Documents" "$folder/home/.config/Dodurada"
cat >"$folder/home/.config/Dodurada/Dodurada.conf" <<'CONF'
[print]
mois=plage
de=2027-01
a=2027-12
ajuster=true
disposition=feuille
CONF
start_program env HOME="$folder/home" XDG_DATA_HOME="$folder/share" \
  XDG_CONFIG_HOME="$folder/home/.config" CUPS_SERVER="$folder/nobody-listens.sock" "$folder/dodurada"
need() {
  shown=$(wait_for_window "$1") && wait_for_still_picture "$shown" ||
    { echo "no window named $1 came" >&2; exit 1; }
}
gone() { wait_for_no_window "$1" || { echo "the window named $1 stayed" >&2; exit 1; }; }
see() {
  local id=$1
  shift
  run_and_see "$id" "" "$@" || { echo "nothing changed after: $*" >&2; exit 1; }
}
pdf_written() {
  pdf=$(ls "$folder"/home/Documents/*.pdf 2>/dev/null | head -1 || true)
  [[ -n "$pdf" && -s "$pdf" ]] && pdfinfo "$pdf" >/dev/null 2>&1
}

see root xdotool key alt+m
xdotool key a
need '^Aperçu avant impression$'
preview=$shown
shot 1-preview.png
see "$preview" xdotool key Next Next
shot 2-preview-page-3.png
see "$preview" xdotool key ctrl+plus
shot 3-preview-zoom.png
see "$preview" xdotool key alt+r
shot 4-preview-width.png
xdotool key Escape
gone '^Aperçu avant impression$'

xdotool key ctrl+e
need '^Exporter en PDF : mois et disposition$'
see "$shown" xdotool key alt+d Down
shot 5-pdf-options.png
xdotool key Return
gone '^Exporter en PDF : mois et disposition$'
need '^Exporter en PDF$'
xdotool key Return
gone '^Exporter en PDF$'
wait_until pdf_written || { echo "the PDF was not written" >&2; exit 1; }
pdftoppm -r 50 -png "$pdf" "$out/6-pdf-page"
echo "PDF: $(basename "$pdf"), $(pdfinfo "$pdf" | sed -n 's/^Pages: *//p') pages," \
  "$(pdfinfo "$pdf" | sed -n 's/^Page size: *//p')"
echo "screenshots in $out"
