#!/usr/bin/env bash
# The installed program as a user gets it: installs the package, starts
# /usr/bin/dodurada as an ordinary user of its own on a desktop (Xvfb with the
# openbox window manager), saves the month and loads it back with the mouse
# and keyboard, then removes the package.
#   installed-program.sh <dodurada_….deb>
# Needs root, to install the package and to create the user. Leaves the
# machine as it was, but for the packages apt pulled in.
set -euo pipefail
source "$(dirname "$0")/../../tools/screens/wait.sh"
deb=$(realpath "$1")
((EUID == 0)) || { echo "installed-program.sh: run as root" >&2; exit 2; }
if dpkg-query -W -f='${Status}' dodurada 2>/dev/null | grep -q "ok installed"; then
  echo "installed-program.sh: dodurada is already installed here; not replacing it" >&2
  exit 2
fi

display=
user=dodurada-essai
work=$(mktemp -d)
chmod 755 "$work"
home="$work/home"
# The desktop's own programs (Xvfb, openbox) run as root: their caches and
# settings go into this run's folder, never the invoking user's home.
mkdir -p "$work/desktop"
export HOME="$work/desktop" XDG_CACHE_HOME="$work/desktop/cache" \
  XDG_CONFIG_HOME="$work/desktop/config" XDG_DATA_HOME="$work/desktop/data" \
  XDG_STATE_HOME="$work/desktop/state"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # The session may have left a process of the user's (an accessibility bus).
  pkill -KILL -u "$user" 2>/dev/null || true
  userdel --force "$user" 2>/dev/null || true
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq dodurada >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  command -v import >/dev/null && import -display "$display" -window root /tmp/dodurada-installed-failure.png 2>/dev/null || true
  exit 1
}

echo "== installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
[[ -x /usr/bin/dodurada ]] || fail "/usr/bin/dodurada missing after install"
[[ -f /usr/share/applications/dodurada.desktop ]] || fail "menu entry missing"
grep -q '^Exec=dodurada$' /usr/share/applications/dodurada.desktop || fail "menu entry runs something else"

# A user left by an interrupted run goes first: the test's user is its own.
if id "$user" >/dev/null 2>&1; then
  pkill -KILL -u "$user" 2>/dev/null || true
  userdel --force "$user"
fi
useradd --home-dir "$home" --create-home --shell /bin/bash "$user"
# On a display the system says is free.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
display_told() { grep -qx '[0-9][0-9]*' "$work/display"; }
wait_until display_told || fail "Xvfb did not start"
display=":$(cat "$work/display")"
export DISPLAY=$display
server_answers() { xdpyinfo >/dev/null 2>&1; }
wait_until server_answers || fail "Xvfb did not start"
# openbox manages new windows once it has run its startup command.
openbox --startup "touch $work/openbox-started" >"$work/openbox.log" 2>&1 &
pids+=($!)
window_manager_runs() { [[ -e "$work/openbox-started" ]]; }
wait_until window_manager_runs || fail "openbox did not start"

# As the menu entry starts it: the command name, found on the PATH.
runuser -u "$user" -- env -i DISPLAY="$display" HOME="$home" PATH=/usr/bin:/bin \
  LANG=fr_FR.UTF-8 XDG_RUNTIME_DIR="$home" dodurada >"$work/dodurada.log" 2>&1 &
program=$!
pids+=("$program")

window=$(wait_for_window '^almana$') || fail "the main window did not appear"

# Clicks a point of the main window, as the user does. Points are those of the
# controls' table plus 20 px for the menu bar above them.
click() {
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool mousemove --window "$window" "$1" "$2" click 1
}
# Waits for the message box titled $1 and answers it with Enter.
answer_box() {
  local box
  box=$(wait_for_window "^$1\$") || fail "no message box titled \"$1\""
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  wait_for_focus "$box" || fail "message box \"$1\" did not get the focus"
  xdotool key --clearmodifiers Return
  wait_for_no_window "^$1\$" || fail "message box \"$1\" did not close"
}

data="$home/.local/share/Dodurada"
echo "== saving the month"
click 510 86  # "Enregistrer le mois courant"
answer_box Information
saved=("$data"/Dodurada_*_*.rtf)
[[ -f "${saved[0]}" ]] || fail "no month file in $data: $(ls -la "$home/.local/share" 2>&1)"
[[ $(stat -c %U "${saved[0]}") == "$user" ]] || fail "month file not owned by the user"
ls /usr/bin/Dodurada_* >/dev/null 2>&1 && fail "a month file landed in /usr/bin"
grep -q 'Dimanche' "${saved[0]}" || fail "the saved month has no sheet in it"
echo "saved ${saved[0]}"

echo "== loading it back"
# The user's note, put into the file; the load shows it, and a second save
# writes back what the load showed.
cat >"${saved[0]}" <<'RTF'
{\rtf1\ansi Note de l'\'e9t\'e9}
RTF
click 712 88  # "Lire le mois courant"
answer_box Dodurada
click 510 86
answer_box Information
grep -q 'Note de l' "${saved[0]}" || fail "the load did not read the user's month file"
grep -q 'Dimanche' "${saved[0]}" && fail "the view still held the fresh sheet after the load"

echo "== quitting with Ctrl+Q"
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+q
wait_for_end "$program" || fail "the program did not end on Ctrl+Q"
wait "$program" || fail "the program ended with an error: $(cat "$work/dodurada.log")"

echo "== removing the package"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq dodurada >/dev/null
[[ ! -e /usr/bin/dodurada ]] || fail "/usr/bin/dodurada left after removal"
echo "PASS: installed program saves and loads in the user's data folder"
