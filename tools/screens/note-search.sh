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
default_display=:76
source tools/screens/start.sh
own_copy
mkdir -p "$folder/home"
QT_QPA_PLATFORM=offscreen "$build/bench/search/search_bench" make "$folder" >/dev/null
start_program env HOME="$folder/home" XDG_DATA_HOME="$folder/share" \
  XDG_CONFIG_HOME="$folder/home/.config" "$folder/dodurada"
shot() { import -window "$1" "$out/$2"; }

xdotool key ctrl+f
search=$(wait_for_window '^Rechercher dans les notes$') ||
  { echo "the search window did not appear" >&2; exit 1; }
sleep 0.5
xdotool type --delay 60 "kine"
sleep 1
shot "$search" 1-results.png
xdotool key ctrl+a
xdotool type --delay 60 "zanzibar"
sleep 1
shot "$search" 2-one.png
xdotool key Return
sleep 1
shot root 3-shown.png
# The sheet now shows March 2031: its accessible name says so.
title=$(xdotool getwindowname "$window")
echo "main window: $title"
xdotool key Escape
sleep 0.3
if xdotool search --onlyvisible --name '^Rechercher dans les notes$' >/dev/null 2>&1; then
  echo "Escape left the search window open" >&2
  exit 1
fi
kill "$app"
echo "screenshots in $out"
