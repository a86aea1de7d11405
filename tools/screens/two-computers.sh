#!/usr/bin/env bash
# A week of June 2026 on two computers whose month folder a file-sync tool
# keeps in step, each with a screen of its own (Xvfb + openbox, 1280x720), in
# French, with real keys, the clock set by faketime. Each computer has its
# own copy of the program, its own month folder beside it, its own HOME and
# XDG folders.
#   Monday, A: notes on the 3rd (Dentiste 14h), the 17th and the 25th (Payer
#     le loyer); saved. The sync copies the folder to B.
#   Tuesday, B: the 3rd's note becomes "Dentiste 16h", the 25th's note is
#     erased; B goes on without saving. (Each note wraps onto a visual line
#     of its own below its day's line: the keys count visual lines.)
#   Wednesday, A: the 3rd's note becomes "Dentiste 15h30", a note on the
#     12th; saved. The sync brings A's month file to B while B runs; B saves
#     (Ctrl+S): the question, Réunir (Enter), the join's box.
#   Thursday: the joined file on both. B erases the 17th's note, adds one on
#     the 26th and saves; A erases B's text of the 3rd, adds a note on the
#     19th and saves. The sync tool keeps B's file and leaves A's beside it
#     as a conflict copy, while B runs: B is offered it, Réunir (Enter), the
#     join's box; B saves, and the copy goes to "Anciennes versions".
#   Friday: the sync brings B's file to A; A shows it at its start.
# Screenshots:
#   1-a-monday.png            A's sheet as saved on Monday
#   2-b-tuesday.png           B's sheet with its unsaved changes
#   3-a-wednesday.png         A's sheet as saved on Wednesday
#   4-b-question.png          B's question before notes it never showed are replaced
#   5-b-join-box.png          the join's box: what A brought, the note changed on both sides
#   6-b-joined.png            B's sheet after the join: both texts of the 3rd, B's marked
#   7-a-thursday.png          A's sheet as saved on Thursday
#   8-b-copy-question.png     B offered A's conflict copy
#   9-b-copy-join-box.png     the copy's join box: what A's copy brought
#   10-b-copy-joined.png      B's sheet with the copy's notes, unsaved
#   11-a-friday.png           A's sheet with B's file at the week's end
# It fails when a window, a question or a join's box does not come, when
# the copy joined and saved is left beside the month file, or when a month
# file does not hold what both did: after Wednesday the 3rd's two texts once
# each, A's note of the 12th once, the 17th's kept, the 25th's gone; at the
# week's end the 3rd's A text alone, the 17th's note gone, the 19th's and
# the 26th's there once. (The boxes' words are checked by ui.two_copies: X
# has no way to read them here.)
# Usage: tools/screens/two-computers.sh [build dir] [output dir] [display]
# (A's screen on the display, B's on another free one). Needs faketime besides
# the desktop's tools.
set -euo pipefail
cd "$(dirname "$0")/../.."
export SCREEN_SIZE=1280x720
source tools/screens/start.sh
a_display=$DISPLAY
a_desktop=("${desktop_pids[@]}")
a_config=$desktop_config
DISPLAY_NUMBER=
source tools/screens/desktop.sh
b_display=$DISPLAY
desktop_pids+=("${a_desktop[@]}")

root=$(mktemp -d)
trap 'stop_desktop; rm -rf "$root" "$a_config"' EXIT
for computer in A B; do
  mkdir -p "$root/$computer/Dodurada" "$root/$computer/home/.config" "$root/$computer/share"
  mkdir -m 0700 "$root/$computer/runtime"
  cp "$build/ui/dodurada" "$root/$computer/Dodurada/dodurada"
done
name=Dodurada_6_2026.rtf

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Computer $1's screen takes the keys and the searches from now on.
on() { if [[ $1 == A ]]; then export DISPLAY=$a_display; else export DISPLAY=$b_display; fi; }

# Starts computer $1's program on the day $2 (faketime's form): its process in
# $app, its window, framed, focused and drawn, in $window.
start() {
  on "$1"
  local home="$root/$1"
  env HOME="$home/home" XDG_CONFIG_HOME="$home/home/.config" XDG_DATA_HOME="$home/share" \
    XDG_RUNTIME_DIR="$home/runtime" faketime "$2" "$home/Dodurada/dodurada" \
    2>>"$out/stderr-$1.log" &
  app=$!
  desktop_pids=("$app" "${desktop_pids[@]}")
  window=$(wait_for_window '^almana$') || fail "$1's window did not appear"
  wait_for_frame "$window" || fail "$1's window was not framed"
  xdotool windowactivate --sync "$window"
  wait_for_focus "$window" || fail "$1's window did not get the focus"
  wait_for_still_picture "$window" || fail "$1's window was not drawn"
}

# The caret at the end of the sheet's visual line $1 (0: the blank line above
# the header; the nth day's line is 2 + n, one further for each line of
# notes above it), from the keys.
to_line() {
  xdotool mousemove --window "$window" 5 300 click 1
  xdotool key ctrl+Home
  local _
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key End
}
# Types $2 at the end of visual line $1.
type_at() {
  to_line "$1"
  xdotool type --delay 40 "$2"
}
# Erases $2 characters before the end of visual line $1 and types $3 there.
retype_at() {
  to_line "$1"
  xdotool key --repeat "$2" --delay 20 BackSpace
  xdotool type --delay 40 "$3"
}
# Erases the text of visual line $1, a note wrapped below its day's line.
erase_line() {
  to_line "$1"
  xdotool key shift+Home BackSpace
}

# Waits until the program has taken every key typed so far: the search
# window that Ctrl+F opens after them comes, and goes with Escape.
keys_taken() {
  xdotool key ctrl+f
  wait_for_window '^Rechercher dans les notes$' >/dev/null || fail "the keys were not taken"
  xdotool key Escape
  wait_for_no_window '^Rechercher dans les notes$' || fail "the search window stayed"
  wait_for_focus "$window" || fail "the window did not get the focus back"
}
# Waits for a box titled $1, focused and drawn; its id in $box.
box_titled() {
  box=$(wait_for_window "$1") && wait_for_focus "$box" && wait_for_still_picture "$box"
}
gone() { ! xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1"; }
# Enter on the box $box (its default button); waits until it is gone.
answer_box() {
  xdotool key Return
  wait_until gone "$box" || fail "the box did not close"
}
# Waits until the window has the focus again, every box closed.
back_to_window() { wait_for_focus "$window" || fail "the window did not get the focus back"; }
# Ctrl+S with nothing to ask: the confirmation, closed.
save() {
  xdotool key ctrl+s
  box_titled '^Information$' || fail "the save was not confirmed"
  if shown_window '^Dodurada$' >/dev/null; then fail "a question was asked"; fi
  answer_box
  back_to_window
}
quit() {
  xdotool key ctrl+q
  wait_for_end "$app" || fail "Ctrl+Q did not end the program"
}
# The sheet drawn again after the keys, screenshot of computer $1's screen as $2.
shot_of() {
  on "$1"
  wait_for_still_picture "$window" || fail "the window was not drawn"
  shot "$2"
}
# The sync tool brings computer $1's old versions to computer $2.
sync_versions() {
  local from="$root/$1/Dodurada/Anciennes versions" to="$root/$2/Dodurada/Anciennes versions"
  [[ -d "$from" ]] || return 0
  mkdir -p "$to"
  cp -pn "$from/"* "$to/"
}
# The sync tool brings computer $1's month file to computer $2 as $3 (the
# month file's own name by default), as such tools write: a new file renamed
# over the old, its time kept; the old versions with it.
sync_folder() {
  local to="$root/$2/Dodurada/${3:-$name}"
  cp -p "$root/$1/Dodurada/$name" "$root/$2/Dodurada/.$name.sync"
  mv "$root/$2/Dodurada/.$name.sync" "$to"
  sync_versions "$1" "$2"
}
# The number of times the month file of computer $1 holds the text $2.
count_in() { grep -o -- "$2" "$root/$1/Dodurada/$name" | wc -l; }

echo "== Monday, A"
start A "2026-06-01 09:00:00"
# Each note wraps onto a line of its own below its day's rule.
type_at 5 " Dentiste 14h"
type_at 20 " Cours de piano"
type_at 29 " Payer le loyer"
save
shot_of A 1-a-monday.png
quit
sync_folder A B

echo "== Tuesday, B"
start B "2026-06-02 19:00:00"
b_app=$app b_window=$window
retype_at 6 3 "16h"
erase_line 30
keys_taken
shot_of B 2-b-tuesday.png

echo "== Wednesday, A"
start A "2026-06-03 08:00:00"
retype_at 6 3 "15h30"
type_at 15 " Garage"
save
shot_of A 3-a-wednesday.png
quit
touch -d "2026-06-03 08:05:00" "$root/A/Dodurada/$name"
sync_folder A B

echo "== Wednesday evening, B saves"
on B
app=$b_app window=$b_window
xdotool key ctrl+s
box_titled '^Dodurada$' || fail "B was not asked about A's notes"
shot 4-b-question.png
answer_box                # Réunir, the default
box_titled '^Dodurada$' || fail "the join did not say what it did"
shot 5-b-join-box.png
answer_box
box_titled '^Information$' || fail "the join was not saved"
answer_box
back_to_window
xdotool key ctrl+Home
shot_of B 6-b-joined.png
quit

# What the month file of computer $1 holds: the number of times each text
# given after it ("text=count") is there.
holds() {
  local computer=$1 pair
  shift
  for pair in "$@"; do
    (($(count_in "$computer" "${pair%=*}") == ${pair##*=})) ||
      fail "$computer's month file holds \"${pair%=*}\" $(count_in "$computer" "${pair%=*}") times, not ${pair##*=}"
  done
}
holds B "Dentiste 15h30=1" "Dentiste 16h=1" "Dentiste 14h=0" "Garage=1" "Cours de piano=1" \
  "Payer le loyer=0"
sync_folder B A

echo "== Thursday, B"
start B "2026-06-04 08:00:00"
b_app=$app b_window=$window
# The 3rd's two notes and the 12th's take a line each: the 26th's line is
# 2 + 26 + 4, the 17th's note 2 + 17 + 4.
type_at 32 " Piscine"
erase_line 23
save

echo "== Thursday, A"
start A "2026-06-04 12:00:00"
# B's text of the 3rd, kept beside A's, goes; a note on the 19th.
erase_line 7
xdotool key BackSpace
type_at 24 " Pharmacie"
save
shot_of A 7-a-thursday.png
quit
# Both saved since the last sync: the sync tool keeps B's file and leaves
# A's beside it as a conflict copy, while B runs.
copy="Dodurada_6_2026 (copie en conflit de A).rtf"
sync_versions B A
sync_folder A B "$copy"

echo "== Thursday evening, B is offered the copy"
on B
app=$b_app window=$b_window
box_titled '^Dodurada$' || fail "B was not offered the conflict copy"
shot 8-b-copy-question.png
answer_box                # Réunir, the default
box_titled '^Dodurada$' || fail "the copy's join did not say what it did"
shot 9-b-copy-join-box.png
answer_box
back_to_window
xdotool key ctrl+Home
shot_of B 10-b-copy-joined.png
save
[[ -f "$root/B/Dodurada/Anciennes versions/$copy" && ! -e "$root/B/Dodurada/$copy" ]] ||
  fail "the conflict copy joined and saved was not kept with the old versions"
quit

echo "== Friday, A"
sync_folder B A
start A "2026-06-05 09:00:00"
shot_of A 11-a-friday.png
quit

for computer in A B; do
  holds $computer "Dentiste 15h30=1" "Dentiste 16h=0" "Dentiste 14h=0" "Garage=1" \
    "Cours de piano=0" "Payer le loyer=0" "Pharmacie=1" "Piscine=1"
done
echo "screenshots in $out"
