#!/usr/bin/env bash
# Sourced by the screenshot scripts: starts a virtual screen with the openbox
# window manager on $DISPLAY (default :21), of size $SCREEN_SIZE (default
# 1280x1024), and stops both when the script ends.
# Needs xvfb, openbox, xdotool and imagemagick.

: "${DISPLAY_NUMBER:=21}"
export DISPLAY=":${DISPLAY_NUMBER}"
export QT_QPA_PLATFORM=xcb

# The program keeps its window's size and place from one start to the next:
# each desktop starts with nothing kept, and keeps nothing.
desktop_settings=$(mktemp -d)
export XDG_CONFIG_HOME=$desktop_settings

desktop_pids=()
stop_desktop() {
  local pid
  for pid in "${desktop_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${desktop_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$desktop_settings"
}
trap stop_desktop EXIT

Xvfb "$DISPLAY" -screen 0 "${SCREEN_SIZE:-1280x1024}x24" -nolisten tcp >/dev/null 2>&1 &
desktop_pids+=($!)
for _ in $(seq 200); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# openbox owns the screen once it has set its check window on the root. On a
# busy machine it may give up before the server answers: it is started again.
for _ in 1 2 3; do
  openbox >/dev/null 2>&1 &
  desktop_pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break 2
    kill -0 "${desktop_pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
done

# Waits until a window whose name matches $1 is mapped; prints its id.
wait_for_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
