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
default_display=:22
source tools/screens/start.sh
start_program "$build/ui/dodurada"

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
  sleep 1
  # The dialog's family, style and size fields sit side by side at its top;
  # the underline box is the second of the effects, at its lower left.
  dialog=$(xdotool getactivewindow)
  for field in "130 36 $family" "336 36 $style" "453 36 $size"; do
    read -r x y text <<<"$field"
    xdotool mousemove --window "$dialog" "$x" "$y" click 1 key ctrl+a
    xdotool type --delay 30 "$text"
  done
  sleep 0.3
  import -window root "$out/$n-dialog.png"
  ((n == 1)) && xdotool mousemove --window "$dialog" 30 254 click 1
  sleep 0.3
  import -window root "$out/$n-dialog-underline.png"
  xdotool key Return
  sleep 1
  # The colour dialog comes next: cancelled, the sheet is drawn anew.
  xdotool key Escape
  sleep 1
  # A long note at the end of the line of the 5th (above any wrapped line).
  xdotool mousemove --window "$window" "$sheet_x" "$sheet_y" click 1
  xdotool key ctrl+Home
  for _ in $(seq 7); do xdotool key Down; done
  xdotool key End
  xdotool type --delay 10 "rendez-vous chez le dentiste a dix heures, puis anticonstitutionnellement"
  sleep 0.5
  name=$(tr ' ' '-' <<<"$family-$style-$size")
  import -window root "$out/$n-$name.png"
  n=$((n + 1))
done
echo "screenshots in $out"
