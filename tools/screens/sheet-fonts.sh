#!/usr/bin/env bash
# Screenshots of the sheet in three fonts, as a French user sees it on a
# desktop with a window manager (Xvfb + openbox): the font is chosen in the
# font dialog, then a long note is typed at the end of a day line. Every day
# line should show its rule up to the view's edge and no further, the lines
# should start at the left edge, and no sideways scroll bar should appear.
#   <n>-<font>.png   the sheet in that font, with the note typed
# Usage: tools/screens/sheet-fonts.sh [build dir] [output dir] [display]
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/screens/start.sh
# A copy of its own and a data folder of its own: the notes typed are kept
# for recovery there, not among the user's.
own_copy
start_program env XDG_DATA_HOME="$folder/share" "$folder/dodurada"
note="rendez-vous chez le dentiste a dix heures, puis anticonstitutionnellement"
# The recovery written at a pause in the typing holds the note $1 times or
# more: the program has taken every key of the $1-th, and drawn it.
notes_kept() {
  (($(cat "$folder/share/Dodurada/Récupération"/*.rtf 2>/dev/null |
    grep -o anticonstitutionnellement | wc -l) >= $1))
}

menu=21  # the menu bar's height in this style
# The font button, latailleimpress: Panel1 (432, 248), button (272, 13) 65 x 52.
font_button_x=$((432 + 272 + 32))
font_button_y=$((menu + 248 + 13 + 26))
# The sheet, RichEdit1 at (0, 24) 401 x 641: a point on its first lines.
sheet_x=200
sheet_y=$((menu + 24 + 30))

# Family, style and size as the font dialog lists them. The underline box is
# ticked after the first font and stays ticked, since the dialog reopens on
# its last font.
fonts=(
  "DejaVu Serif|Italic|16"
  "Liberation Mono|Bold|12"
  "DejaVu Sans|Book|24"
)
n=1
for font in "${fonts[@]}"; do
  IFS='|' read -r family style size <<<"$font"
  xdotool mousemove --window "$window" "$font_button_x" "$font_button_y" click 1
  dialog=$(wait_for_new_focus "$app" "$window") || { echo "no font dialog came" >&2; exit 1; }
  wait_for_still_picture "$dialog" || { echo "the font dialog was not drawn" >&2; exit 1; }
  # The dialog's family, style and size fields sit side by side at its top;
  # the underline box is the second of the effects, at its lower left.
  before=$(picture_of "$dialog")
  for field in "130 36 $family" "336 36 $style" "453 36 $size"; do
    read -r x y text <<<"$field"
    xdotool mousemove --window "$dialog" "$x" "$y" click 1 key ctrl+a
    xdotool type --delay 30 "$text"
  done
  wait_for_new_picture "$dialog" "$before" && wait_for_still_picture "$dialog" ||
    { echo "the font dialog did not take the font" >&2; exit 1; }
  import -window root "$out/$n-dialog.png"
  if ((n == 1)); then
    before=$(picture_of "$dialog")
    xdotool mousemove --window "$dialog" 30 254 click 1
    wait_for_new_picture "$dialog" "$before" && wait_for_still_picture "$dialog" ||
      { echo "the underline box was not ticked" >&2; exit 1; }
  fi
  import -window root "$out/$n-dialog-underline.png"
  xdotool key Return
  # The colour dialog comes next: cancelled, the sheet is drawn anew.
  wait_for_new_focus "$app" "$window" "$dialog" >/dev/null ||
    { echo "no colour dialog came" >&2; exit 1; }
  xdotool key Escape
  wait_for_focus "$window" || { echo "the colour dialog did not close" >&2; exit 1; }
  # A long note at the end of the line of the 5th (above any wrapped line).
  xdotool mousemove --window "$window" "$sheet_x" "$sheet_y" click 1
  xdotool key ctrl+Home
  for _ in $(seq 7); do xdotool key Down; done
  xdotool key End
  xdotool type --delay 10 "$note"
  wait_until notes_kept "$n" || { echo "the note typed was not taken" >&2; exit 1; }
  name=$(tr ' ' '-' <<<"$family-$style-$size")
  import -window root "$out/$n-$name.png"
  n=$((n + 1))
done
echo "screenshots in $out"
