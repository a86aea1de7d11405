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
# Screenshots in the output folder: recovery-question.png, unseen-question.png,
# join-box.png.
# Usage: tests/screens/notes-survive.sh <dodurada> <output dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
out=${2:-notes-survive}
mkdir -p "$out"

source "$here/../../tools/screens/french.sh"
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
# Waits for the window named $1 of the program, activated and focused: keys
# typed from then on go to it. Its id in $shown.
window_named() {
  shown=$(wait_for_window "$1") || return 1
  xdotool windowactivate --sync "$shown" >/dev/null 2>&1 || true
  wait_for_focus "$shown"
}
# Waits for the main window, focused; its id in $main.
main_window() {
  window_named '^almana$' || return 1
  main=$shown
}
# Waits until the question is gone and the main window has the focus again.
answered() { wait_for_no_window '^Dodurada$' && wait_for_focus "$main"; }
# Waits until the program has taken every key typed so far: the search
# window that Ctrl+F opens after them comes, and goes with Escape.
keys_taken() {
  xdotool key ctrl+f
  wait_for_window '^Rechercher dans les notes$' >/dev/null || return 1
  xdotool key Escape
  wait_for_no_window '^Rechercher dans les notes$' && wait_for_focus "$main"
}
program_ended() { wait_for_end "$app"; }
recovery_count() { find "$recoveries" -maxdepth 1 -name '*.rtf' 2>/dev/null | wc -l; }
# The recovery goes on a thread of its own: looked for until it is gone.
no_recovery() { (($(recovery_count) == 0)); }
recoveries_hold() { grep -lqs -- "$1" "$recoveries"/*.rtf; }
holds() { grep -q -- "$2" "$1" 2>/dev/null; }

echo "== kill -9 after a pause"
start
main_window || fail "the window did not appear"
# The focus starts in the sheet: typing goes there, not to a button.
xdotool type --delay 30 "noteapreskill"
wait_until recoveries_hold noteapreskill || fail "no recovery written after the pause"
kill -0 "$app" 2>/dev/null || fail "typing ended the program"
((  $(recovery_count) == 1 )) || fail "more than one recovery written"
kill -9 "$app"; wait "$app" 2>/dev/null || true
start
window_named '^Dodurada$' || fail "the recovery was not offered"
wait_for_still_picture "$shown" || fail "the recovery question was not drawn"
import -window root "$out/recovery-question.png"
xdotool key Return            # Récupérer
main=$(wait_for_window '^almana$') && answered || fail "Récupérer did not close the question"
xdotool key ctrl+q
window_named '^Dodurada$' || fail "Ctrl+Q did not ask about the recovered note"
xdotool key Return            # Enregistrer
program_ended || fail "the program did not end after Enregistrer"
holds "$month_file" noteapreskill || fail "the recovered note is not in the month file"
(( $(recovery_count) == 0 )) || fail "the recovery stayed after the save"

echo "== the X server dies"
start
main_window || fail "the window did not appear"
xdotool type --delay 30 "noteapresxvfb"
keys_taken || fail "the note typed was not taken"
stop_desktop
program_ended || fail "the program outlived its display"
desktop_pids=()
# A new server, on a display the system says is free.
DISPLAY_NUMBER=
source "$here/../../tools/screens/desktop.sh"
trap cleanup EXIT
(( $(recovery_count) == 1 )) || fail "the last words kept no recovery"
start
window_named '^Dodurada$' || fail "the recovery was not offered after the display died"
xdotool key Return            # Récupérer
main=$(wait_for_window '^almana$') && answered || fail "Récupérer did not close the question"
# The recovered notes on the sheet first (the handler has ended): a change of
# the file before then would be joined into the recovery at once.
keys_taken || fail "the recovery was not taken"
# Meanwhile another computer's sync changes the month file, written there
# by Dodurada: it names the file it replaced, which the recovery came from,
# so the join has a common version.
parent=$(sha256sum "$month_file" | cut -d' ' -f1)
perl -0pi -e 's/\{\\\*\\doduradaparents[^}]*\}//; s/^\{\\rtf1 ?/{\\rtf1 {\\*\\doduradaparents '"$parent"'}/;
  s/noteapreskill/noteapreskill noteautreordi/' "$month_file"
xdotool key ctrl+q
window_named '^Dodurada$' || fail "Ctrl+Q did not ask"
question=$shown
xdotool key Return            # Enregistrer: the file holds a note this sheet never showed
# The next question is another window: the first one gone, a new one focused.
no_window_id() { ! xdotool search --onlyvisible --name '^Dodurada$' | grep -qx "$1"; }
wait_until no_window_id "$question" || fail "the first question stayed"
window_named '^Dodurada$' || fail "the unseen notes were not asked about"
wait_for_still_picture "$shown" || fail "the unseen notes' question was not drawn"
import -window root "$out/unseen-question.png"
question=$shown
xdotool key Return            # Réunir, the default
# The join says what it did, in a box of its own, before the program ends.
wait_until no_window_id "$question" || fail "the unseen notes' question stayed"
window_named '^Dodurada$' || fail "the join did not say what it did"
wait_for_still_picture "$shown" || fail "the join's box was not drawn"
import -window root "$out/join-box.png"
xdotool key Return            # OK
program_ended || fail "the program did not end after Réunir"
holds "$month_file" noteapresxvfb || fail "the second note is not in the month file"
holds "$month_file" noteautreordi || fail "the other computer's note was not joined"
grep -rlq noteautreordi "$folder/Anciennes versions" 2>/dev/null || fail "the replaced file was not kept as a version"

echo "== SIGHUP"
start
main_window || fail "the window did not appear"
xdotool type --delay 30 "noteapreshup"
keys_taken || fail "the note typed was not taken"
kill -HUP "$app"
program_ended || fail "SIGHUP did not end the program"
(( $(recovery_count) == 1 )) || fail "SIGHUP kept no recovery"
start
window_named '^Dodurada$' || fail "the recovery was not offered after SIGHUP"
xdotool key alt+s             # Supprimer
main=$(wait_for_window '^almana$') && answered || fail "Supprimer did not close the question"
wait_until no_recovery || fail "Supprimer left the recovery"
xdotool key ctrl+q
program_ended || fail "Ctrl+Q with nothing typed did not end the program"

echo "== SIGTERM and SIGHUP at once, as a session manager sends them"
start
main_window || fail "the window did not appear"
xdotool type --delay 30 "noteapresdeux"
keys_taken || fail "the note typed was not taken"
kill -TERM "$app"; kill -HUP "$app"
program_ended || fail "SIGTERM and SIGHUP together did not end the program"
(( $(recovery_count) == 1 )) || fail "SIGTERM and SIGHUP together kept no recovery"
start
window_named '^Dodurada$' || fail "the recovery was not offered after SIGTERM and SIGHUP"
xdotool key alt+s             # Supprimer
main=$(wait_for_window '^almana$') && answered || fail "Supprimer did not close the question"
wait_until no_recovery || fail "Supprimer left the recovery"
xdotool key ctrl+q
program_ended || fail "Ctrl+Q with nothing typed did not end the program"

echo "== a second SIGTERM while the question is open"
start
main_window || fail "the window did not appear"
xdotool type --delay 30 "noteapresterm"
keys_taken || fail "the note typed was not taken"
kill -TERM "$app"
window_named '^Dodurada$' || fail "SIGTERM did not ask about the note"
kill -TERM "$app"
program_ended || fail "a second SIGTERM did not end the program"
(( $(recovery_count) == 1 )) || fail "the second SIGTERM kept no recovery"
start
window_named '^Dodurada$' || fail "the recovery was not offered after SIGTERM"
xdotool key Escape            # Plus tard
main=$(wait_for_window '^almana$') && answered || fail "Plus tard did not close the question"
(( $(recovery_count) == 1 )) || fail "Plus tard did not keep the recovery"

echo "== a copy still running"
# The copy above runs on, its sheet fresh; a note typed there, then a second copy.
xdotool type --delay 30 "notecopie"
# Without the running copy's own recovery, its not being offered would prove
# nothing: it must be written at the pause.
wait_until recoveries_hold notecopie || fail "the running copy wrote no recovery after the pause"
first=$app
start
# Only the recovery left by the ended copy (still waiting after Plus tard) is
# offered, never the running copy's.
window_of_second() { xdotool search --all --onlyvisible --pid "$app" --name "$1" 2>/dev/null; }
if window_named '^Dodurada$'; then
  xdotool key Escape
  # The second copy's window focused and taking keys: every question it had
  # to ask at its start was asked before.
  main=$(wait_until window_of_second '^almana$') && wait_for_focus "$main" && keys_taken ||
    fail "the second copy did not go on after Plus tard"
  if shown_window '^Dodurada$' >/dev/null; then fail "the running copy's recovery was offered"; fi
else
  fail "the ended copy's recovery was not offered again"
fi
kill -9 "$app" "$first" 2>/dev/null || true

((failures == 0)) && echo "PASS notes survive" || exit 1
