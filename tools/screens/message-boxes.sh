#!/usr/bin/env bash
# Screenshots of what a user meets around the month files and the colour and
# font commands, under a window manager, in each of the given locales: the
# main window and its outer size, the message boxes of a save, a load and a
# failed save (their titles must show whole), the colour and font dialogs
# (French whatever the locale), the font dialog's OK without change, and
# Ctrl+Q with the date picker's drop-down open.
#
# Usage: tools/screens/message-boxes.sh [program] [out-dir] [locale...]
#   defaults: build/ui/dodurada, /tmp/dodurada-screens, fr_FR.UTF-8 en_US.UTF-8 C
# Needs xvfb, openbox, xdotool, x11-utils, imagemagick; a free display.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath "${1:-$here/build/ui/dodurada}")
out=${2:-/tmp/dodurada-screens}
shift $(($# > 2 ? 2 : $#))
locales=("$@")
((${#locales[@]})) || locales=(fr_FR.UTF-8 en_US.UTF-8 C)
mkdir -p "$out"
source "$here/tools/screens/desktop.sh"

shot() { import -window root "$1"; }

# Outer size of a window: that of the window manager's frame around it.
outer_size() {
  local frame
  frame=$(xwininfo -id "$1" -tree | awk '/Parent window id/ {print $4}')
  xwininfo -id "$frame" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

# Shows the box or dialog named $1, screenshots it into $2, answers it with key $3.
answer() {
  local box
  box=$(wait_for_window "$1") || { echo "  no window \"$1\"" >&2; return 1; }
  wait_for_focus "$box" && wait_for_still_picture "$box" ||
    { echo "  \"$1\" was not focused and drawn" >&2; return 1; }
  shot "$2"
  echo "  \"$1\": outer $(outer_size "$box") -> $(basename "$2")"
  xdotool key "$3"
  wait_for_unmap "$box" || { echo "  \"$1\" did not close" >&2; return 1; }
}

for locale in "${locales[@]}"; do
  tag=${locale%%.*}
  echo "== $locale"
  # The program saves next to itself: a copy in a folder of its own. Its
  # user's data folder, where saves go when that fails, cannot be made (a
  # file stands in its way), so that a save can be made to fail below.
  folder=$(mktemp -d)
  cp "$program" "$folder/dodurada"
  touch "$folder/blocked"
  LC_ALL=$locale LANG=$locale XDG_DATA_HOME="$folder/blocked/share" "$folder/dodurada" \
    >/dev/null 2>&1 &
  app=$!
  window=$(wait_for_window '^almana$')
  wait_for_frame "$window" && wait_for_focus "$window" && wait_for_still_picture "$window" ||
    echo "  the main window was not framed, focused and drawn" >&2
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y: the client area
  client_x=$X client_y=$Y
  echo "  main window: outer $(outer_size "$window")"
  shot "$out/$tag-main.png"

  # Keyboard order from the sheet: save, picker, grid, print, colour, font, load.
  xdotool mousemove --window "$window" 200 400 click 1
  xdotool key Tab space
  answer '^Information$' "$out/$tag-saved.png" Return
  xdotool key Tab Tab Tab Tab Tab Tab space
  answer '^Dodurada$' "$out/$tag-loaded.png" Return

  # A folder where the month file should go, and no data folder to fall back
  # on: the save fails with the system's reason.
  saved=$(find "$folder" -name 'Dodurada_*.rtf' -print -quit)
  if [[ -n "$saved" ]]; then
    rm "$saved" && mkdir "$saved"
    xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
    answer '^Dodurada$' "$out/$tag-error.png" Return
  else
    echo "  no month file was saved" >&2
  fi

  # The font command: the font dialog, OK untouched, then the colour dialog.
  xdotool key Tab Tab Tab Tab Tab space
  answer 'police' "$out/$tag-font.png" Return
  answer 'couleur' "$out/$tag-colour.png" Escape
  shot "$out/$tag-after-font.png"

  # The picker's drop-down: found by its aqua field, opened at its arrow.
  # (The menu bar's height is the toolkit's: the field is looked for below it.)
  field_x=$((client_x + 432 + 88 + 40))
  picker_y=$(convert "$out/$tag-main.png" -crop "1x200+$field_x+$((client_y + 368))" +repage txt:- |
    awk -F'[:,]' '/#00FFFF/ && !found {print $2; found = 1}')
  if [[ -n "$picker_y" ]]; then
    windows=$(shown_windows_of "$app")
    xdotool mousemove $((client_x + 432 + 88 + 177 - 9)) $((client_y + 368 + picker_y + 9)) click 1
    popup=$(wait_for_new_window "$app" "$windows") && wait_for_still_picture "$popup" ||
      echo "  the drop-down did not open" >&2
    shot "$out/$tag-drop-down.png"
  else
    echo "  picker not found" >&2
  fi
  xdotool key ctrl+q
  if ! wait_for_end "$app"; then
    echo "  Ctrl+Q with the drop-down open: still running" >&2
    kill "$app"
  else
    echo "  Ctrl+Q with the drop-down open: ended"
  fi
  wait "$app" 2>/dev/null || true
  rm -rf "$folder"
done
echo "pictures in $out"
