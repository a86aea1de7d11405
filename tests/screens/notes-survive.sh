#!/usr/bin/env bash
# Notes typed and never saved come back after the program ends as life ends
# it, under a window manager (Xvfb + openbox) in French, with real keys:
#   - kill -9 after a pause in typing: the next start offers the note back;
#     Récupérer, then Ctrl+Q and Enregistrer put it in the month file;
#   - the X server dies right after typing: the program's last words keep the
#     note; saved over the first note, the file's other notes are asked about
#     (the question is kept as a screenshot) and replaced with Alt+R;
#   - SIGHUP: kept, offered, and Supprimer removes it for good;
#   - SIGTERM and SIGHUP sent together: the program ends at once, note kept;
#   - SIGTERM opens the question, a second SIGTERM ends the program at once
#     with the note kept; Plus tard (Escape) keeps it for the next start;
#   - a copy still running: a second copy started meanwhile offers nothing.
# Screenshots in the output folder: recovery-question.png, unseen-question.png.
# Usage: tests/screens/notes-survive.sh <dodurada> <output dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
out=${2:-notes-survive}
mkdir -p "$out"

source "$here/../../tools/screens/french.sh"
: "${DISPLAY_NUMBER:=73}"
source "$here/../../tools/screens/desktop.sh"

folder=$(mktemp -d)
apps=()
cleanup() {
  local pid
  for pid in "${apps[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  stop_desktop
  rm -rf "$folder"
}
trap cleanup EXIT
# A copy of its own keeps its month files beside itself; a data folder of its own.
cp "$program" "$folder/dodurada"
export XDG_DATA_HOME="$folder/share"
recoveries="$folder/share/Dodurada/Récupération"
month_file="$folder/Dodurada_$(date +%-m)_$(date +%Y).rtf"
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

start() {
  "$folder/dodurada" 2>>"$out/stderr.log" &
  app=$!
  apps+=("$app")
}
# Waits for the window named $1 of the program; activates it.
window_named() {
  local id
  id=$(wait_for_window "$1") || return 1
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  sleep 0.4
}
ended_within() {  # seconds
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$app" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
recovery_count() { find "$recoveries" -maxdepth 1 -name '*.rtf' 2>/dev/null | wc -l; }
holds() { grep -q -- "$2" "$1" 2>/dev/null; }

echo "== kill -9 after a pause"
start
window_named '^almana$' || fail "the window did not appear"
# The focus starts in the sheet: typing goes there, not to a button.
xdotool type --delay 30 "noteapreskill"
sleep 3.5
kill -0 "$app" 2>/dev/null || fail "typing ended the program"
((  $(recovery_count) == 1 )) || fail "no recovery written 2 s after the pause"
kill -9 "$app"; wait "$app" 2>/dev/null || true
start
window_named '^Dodurada$' || fail "the recovery was not offered"
import -window root "$out/recovery-question.png"
xdotool key Return            # Récupérer
sleep 0.5
xdotool key ctrl+q
window_named '^Dodurada$' || fail "Ctrl+Q did not ask about the recovered note"
xdotool key Return            # Enregistrer
ended_within 5 || fail "the program did not end after Enregistrer"
holds "$month_file" noteapreskill || fail "the recovered note is not in the month file"
(( $(recovery_count) == 0 )) || fail "the recovery stayed after the save"

echo "== the X server dies"
start
window_named '^almana$' || fail "the window did not appear"
xdotool type --delay 30 "noteapresxvfb"
sleep 0.3
stop_desktop
ended_within 10 || fail "the program outlived its display"
desktop_pids=()
source "$here/../../tools/screens/desktop.sh"
trap cleanup EXIT
(( $(recovery_count) == 1 )) || fail "the last words kept no recovery"
start
window_named '^Dodurada$' || fail "the recovery was not offered after the display died"
xdotool key Return            # Récupérer
sleep 0.5
# Meanwhile another computer's sync changes the month file.
sed -i 's/noteapreskill/noteapreskill noteautreordi/' "$month_file"
xdotool key ctrl+q
window_named '^Dodurada$' || fail "Ctrl+Q did not ask"
xdotool key Return            # Enregistrer: the file holds a note this sheet never showed
sleep 1
window_named '^Dodurada$' || fail "the unseen notes were not asked about"
import -window root "$out/unseen-question.png"
xdotool key Return            # Réunir, the default
ended_within 5 || fail "the program did not end after Réunir"
holds "$month_file" noteapresxvfb || fail "the second note is not in the month file"
holds "$month_file" noteautreordi || fail "the other computer's note was not joined"
grep -rlq noteautreordi "$folder/Anciennes versions" 2>/dev/null || fail "the replaced file was not kept as a version"

echo "== SIGHUP"
start
window_named '^almana$' || fail "the window did not appear"
xdotool type --delay 30 "noteapreshup"
sleep 0.2
kill -HUP "$app"
ended_within 5 || fail "SIGHUP did not end the program"
(( $(recovery_count) == 1 )) || fail "SIGHUP kept no recovery"
start
window_named '^Dodurada$' || fail "the recovery was not offered after SIGHUP"
xdotool key alt+s             # Supprimer
sleep 0.5
(( $(recovery_count) == 0 )) || fail "Supprimer left the recovery"
xdotool key ctrl+q
ended_within 5 || fail "Ctrl+Q with nothing typed did not end the program"

echo "== SIGTERM and SIGHUP at once, as a session manager sends them"
start
window_named '^almana$' || fail "the window did not appear"
xdotool type --delay 30 "noteapresdeux"
sleep 0.2
kill -TERM "$app"; kill -HUP "$app"
ended_within 3 || fail "SIGTERM and SIGHUP together did not end the program"
(( $(recovery_count) == 1 )) || fail "SIGTERM and SIGHUP together kept no recovery"
start
window_named '^Dodurada$' || fail "the recovery was not offered after SIGTERM and SIGHUP"
xdotool key alt+s             # Supprimer
sleep 0.5
(( $(recovery_count) == 0 )) || fail "Supprimer left the recovery"
xdotool key ctrl+q
ended_within 5 || fail "Ctrl+Q with nothing typed did not end the program"

echo "== a second SIGTERM while the question is open"
start
window_named '^almana$' || fail "the window did not appear"
xdotool type --delay 30 "noteapresterm"
kill -TERM "$app"
window_named '^Dodurada$' || fail "SIGTERM did not ask about the note"
kill -TERM "$app"
ended_within 3 || fail "a second SIGTERM did not end the program"
(( $(recovery_count) == 1 )) || fail "the second SIGTERM kept no recovery"
start
window_named '^Dodurada$' || fail "the recovery was not offered after SIGTERM"
xdotool key Escape            # Plus tard
sleep 0.5
(( $(recovery_count) == 1 )) || fail "Plus tard did not keep the recovery"

echo "== a copy still running"
# The copy above runs on, its sheet fresh; a note typed there, then a second copy.
xdotool type --delay 30 "notecopie"
sleep 3
# Without the running copy's own recovery, its not being offered would prove
# nothing: it must be there 2 s after the pause (with room for a busy machine).
timeout 1.5 bash -c 'until grep -lqs notecopie "$1"/*.rtf; do sleep 0.1; done' _ "$recoveries" ||
  fail "the running copy wrote no recovery 2 s after the pause"
first=$app
start
window_named '^almana$' || fail "the second copy's window did not appear"
sleep 2
# Only the recovery left by the ended copy (still waiting after Plus tard) is
# offered, never the running copy's.
if window_named '^Dodurada$'; then
  xdotool key Escape
  sleep 1
  if window_named '^Dodurada$'; then fail "the running copy's recovery was offered"; fi
else
  fail "the ended copy's recovery was not offered again"
fi
kill -9 "$app" "$first" 2>/dev/null || true

((failures == 0)) && echo "PASS notes survive" || exit 1
