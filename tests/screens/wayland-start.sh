#!/usr/bin/env bash
# The program on a Wayland session: under weston's headless compositor, with
# Qt's Wayland plugin, it makes its toplevel with the title "almana" and the
# desktop entry's app id, draws into it once configured, prints no warning,
# and ends with status 0 when asked to (SIGTERM, as a session logging out).
#
# Usage: tests/screens/wayland-start.sh PROGRAM [OUT_DIR]
# Needs weston and qt6-wayland; no display, root or not.
set -euo pipefail
source "$(dirname "$0")/../../tools/screens/wait.sh"
program=$(realpath "$1")
out=${2:-/tmp/dodurada-wayland}
mkdir -p "$out"
log="$out/wayland-client.log"

runtime=$(mktemp -d)
chmod 0700 "$runtime"
socket="dodurada-test-$$"
weston_pid=
app=
cleanup() {
  [[ -z "$app" ]] || kill "$app" 2>/dev/null || true
  [[ -z "$weston_pid" ]] || { kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; }
  rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$runtime"
# A configuration of its own: no size or place remembered from elsewhere.
export XDG_CONFIG_HOME="$runtime/config"
unset DISPLAY WAYLAND_SOCKET
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
  >"$out/weston.log" 2>&1 &
weston_pid=$!
socket_made() { [[ -S "$runtime/$socket" ]]; }
wait_until socket_made || { echo "FAIL weston did not start"; cat "$out/weston.log"; exit 1; }

# French if the system has the locale; a UTF-8 locale in any case, so that Qt
# has no reason to warn.
locale=C.UTF-8
locale -a 2>/dev/null | grep -qix 'fr_FR.utf8' && locale=fr_FR.UTF-8

# Under AddressSanitizer, leaks are not looked for in this start: Qt's Wayland
# plugin unloads its libraries at the end, and LeakSanitizer then names their
# allocations by no module, which no suppression can match. The offscreen
# tests look for the program's own leaks.
leaks=1
ldd "$program" 2>/dev/null | grep -q libasan && leaks=0
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=$leaks" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 LC_ALL=$locale \
  "$program" >"$out/stdout.log" 2>"$log" &
app=$!

# The toplevel: the surface behind it and its own id, from the requests.
drawn() {
  awk '
    /-> xdg_wm_base@[0-9]+\.get_xdg_surface\(new id xdg_surface@/ {
      match($0, /xdg_surface@[0-9]+/); xs = substr($0, RSTART + 12, RLENGTH - 12)
      match($0, /wl_surface@[0-9]+/); surface_of[xs] = substr($0, RSTART + 11, RLENGTH - 11) }
    /-> xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@/ {
      match($0, /xdg_surface@[0-9]+/); xs = substr($0, RSTART + 12, RLENGTH - 12)
      match($0, /xdg_toplevel@[0-9]+/); top = substr($0, RSTART + 13, RLENGTH - 13)
      surface = surface_of[xs] }
    top != "" && index($0, "-> xdg_toplevel@" top ".set_title(\"almana\")") { titled = 1 }
    top != "" && index($0, "-> xdg_toplevel@" top ".set_app_id(\"dodurada\")") { named = 1 }
    surface != "" && index($0, "-> wl_surface@" surface ".attach(wl_buffer@") { attached = 1 }
    attached && index($0, "-> wl_surface@" surface ".commit()") { committed = 1 }
    END { printf "toplevel=%s title=%d app_id=%d drawn=%d\n", top, titled, named, committed
          exit !(titled && named && committed) }' "$log"
}

status=0
drawn_or_ended() { drawn >/dev/null || ended "$app"; }
wait_until drawn_or_ended || true
result=$(drawn) || status=1
echo "$result"
((status == 0)) || echo "FAIL the toplevel was not made, named and drawn as it should"

kill -TERM "$app"
if ! wait_for_end "$app"; then
  echo "FAIL still running $WAIT_SECONDS s after SIGTERM"
  status=1
else
  code=0
  wait "$app" || code=$?
  app=
  echo "ended with status $code"
  ((code == 0)) || { echo "FAIL SIGTERM did not end it cleanly"; status=1; }
fi

# Everything but the protocol trace is a warning.
warnings=$(grep -Ev '^\[ *[0-9]+\.[0-9]+\] ' "$log" || true)
if [[ -n "$warnings" ]]; then
  echo "FAIL the program printed:"
  echo "$warnings"
  status=1
fi
exit $status
