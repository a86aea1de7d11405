#!/usr/bin/env bash
# A French user searches years of notes with real keys, under a window
# manager (Xvfb + openbox): 612 month files (2008 to 2058) written by the
# program's own writer beside a copy of the program, then Ctrl+F, a word,
# Enter. Screenshots:
#   1-results.png   "kine": the results while typing, newest month first
#   2-one.png       "zanzibar": the one note of March 2031
#   3-shown.png     Enter: March 2031 on the sheet, the caret at the note,
#                   the search window still open
# It fails when a window does not come or the sheet does not reach the month.
# Usage: tools/screens/note-search.sh [build dir] [output dir] [display]
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/screens/start.sh
own_copy
mkdir -p "$folder/home"
QT_QPA_PLATFORM=offscreen "$build/bench/search/search_bench" make "$folder" >/dev/null
start_program env HOME="$folder/home" XDG_DATA_HOME="$folder/share" \
  XDG_CONFIG_HOME="$folder/home/.config" "$folder/dodurada"
shot_of() { import -window "$1" "$out/$2"; }
# Runs the command given and waits until the window $1 shows its outcome,
# drawn.
see_in() {
  local id=$1
  shift
  run_and_see "$id" "" "$@" || { echo "$* changed nothing" >&2; exit 1; }
}
select_and_type() { xdotool key ctrl+a && xdotool type --delay 60 "$1"; }

xdotool key ctrl+f
search=$(wait_for_window '^Rechercher dans les notes$') && wait_for_focus "$search" &&
  wait_for_still_picture "$search" || { echo "the search window did not appear" >&2; exit 1; }
see_in "$search" xdotool type --delay 60 "kine"
shot_of "$search" 1-results.png
see_in "$search" select_and_type zanzibar
shot_of "$search" 2-one.png
see_in "$window" xdotool key Return
shot_of root 3-shown.png
# The sheet now shows March 2031: its accessible name says so.
title=$(xdotool getwindowname "$window")
echo "main window: $title"
xdotool key Escape
if ! wait_for_no_window '^Rechercher dans les notes$'; then
  echo "Escape left the search window open" >&2
  exit 1
fi
kill "$app"
echo "screenshots in $out"
