#!/usr/bin/env bash
# Sourced by the screenshot scripts: starts a virtual screen with the openbox
# window manager on $DISPLAY (default :21), of size $SCREEN_SIZE (default
# 1280x1024), and stops both when the script ends.
# Needs xvfb, openbox, xdotool, x11-utils and imagemagick. Sources wait.sh.

: "${DISPLAY_NUMBER:=21}"
export DISPLAY=":${DISPLAY_NUMBER}"
export QT_QPA_PLATFORM=xcb


desktop_pids=()
stop_desktop() {
  local pid
  for pid in "${desktop_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${desktop_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$pictures" "$desktop_config"
}
trap stop_desktop EXIT

# A configuration of its own: what the program remembers (its size and place)
# stays with this desktop, and the user's own is never read nor touched.
desktop_config=$(mktemp -d)
export XDG_CONFIG_HOME="$desktop_config"

source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

# Another X server on that display (someone else's run) would answer for this
# one: a display taken is said so, and nothing runs on it. A lock whose
# server has gone, Xvfb replaces.
if [[ -e "/tmp/.X${DISPLAY_NUMBER}-lock" ]] &&
  kill -0 "$(tr -d ' \n' <"/tmp/.X${DISPLAY_NUMBER}-lock" 2>/dev/null)" 2>/dev/null; then
  echo "display $DISPLAY is taken" >&2
  exit 1
fi
Xvfb "$DISPLAY" -screen 0 "${SCREEN_SIZE:-1280x1024}x24" -nolisten tcp >/dev/null 2>&1 &
desktop_pids+=($!)
server_answers_or_gone() { xdpyinfo >/dev/null 2>&1 || ended "${desktop_pids[-1]}"; }
if ! wait_until server_answers_or_gone || ended "${desktop_pids[-1]}"; then
  echo "the X server on $DISPLAY did not start" >&2
  exit 1
fi
# openbox manages new windows once it has started: a window mapped before
# that may be dropped, never shown. It says so by running its startup
# command. On a busy machine it may give up before the server answers: it is
# started again.
openbox_started="${TMPDIR:-/tmp}/dodurada-openbox-started-$$-$DISPLAY_NUMBER"
window_manager_runs() { [[ -e "$openbox_started" ]]; }
openbox_up_or_gone() { window_manager_runs || ended "${desktop_pids[-1]}"; }
for _ in 1 2 3; do
  rm -f "$openbox_started"
  openbox --startup "touch $openbox_started" >/dev/null 2>&1 &
  desktop_pids+=($!)
  wait_until openbox_up_or_gone && window_manager_runs && break
done
window_manager_runs || { echo "openbox did not start on $DISPLAY" >&2; exit 1; }
rm -f "$openbox_started"
