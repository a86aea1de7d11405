#!/usr/bin/env bash
# Sourced by the screenshot scripts and desktop tests: starts a virtual screen
# with the openbox window manager, of size $SCREEN_SIZE (default 1280x1024),
# and stops both when the script ends. The display is one the system says is
# free (Xvfb -displayfd), unless $DISPLAY_NUMBER names one; $DISPLAY and
# $DISPLAY_NUMBER say which. A script that wants a second desktop unsets
# DISPLAY_NUMBER before sourcing this again.
# Needs xvfb, openbox, xdotool, x11-utils and imagemagick. Sources wait.sh.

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

# A display named by the caller that another X server holds (someone else's
# run) would answer for this one: it is said so, and nothing runs on it. A
# lock whose server has gone, Xvfb replaces.
if [[ -n "${DISPLAY_NUMBER:-}" && -e "/tmp/.X${DISPLAY_NUMBER}-lock" ]] &&
  kill -0 "$(tr -d ' \n' <"/tmp/.X${DISPLAY_NUMBER}-lock" 2>/dev/null)" 2>/dev/null; then
  echo "display :$DISPLAY_NUMBER is taken" >&2
  exit 1
fi
# Xvfb writes the display's number once it accepts connections: on a display
# of its own choosing, the first free one, when none is named.
display_told=$(mktemp)
if [[ -n "${DISPLAY_NUMBER:-}" ]]; then
  Xvfb ":$DISPLAY_NUMBER" -displayfd 3 -screen 0 "${SCREEN_SIZE:-1280x1024}x24" -nolisten tcp \
    3>"$display_told" >/dev/null 2>&1 &
else
  Xvfb -displayfd 3 -screen 0 "${SCREEN_SIZE:-1280x1024}x24" -nolisten tcp \
    3>"$display_told" >/dev/null 2>&1 &
fi
desktop_pids+=($!)
display_number_told() { grep -qx '[0-9][0-9]*' "$display_told"; }
display_told_or_gone() { display_number_told || ended "${desktop_pids[-1]}"; }
if ! wait_until display_told_or_gone || ! display_number_told; then
  rm -f "$display_told"
  echo "the X server did not start" >&2
  exit 1
fi
DISPLAY_NUMBER=$(tr -d ' \n' <"$display_told")
rm -f "$display_told"
export DISPLAY_NUMBER DISPLAY=":$DISPLAY_NUMBER"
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
