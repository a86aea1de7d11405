#!/usr/bin/env bash
# Sourced by the desktop scripts that drive the program with real input, once
# they have set $out (the screenshots' folder) and $display (":31"): the
# folder made, the French locale set (french.sh), and a desktop started on
# that display (desktop.sh).
mkdir -p "$out"
source tools/screens/french.sh
DISPLAY_NUMBER=${display#:}
source tools/screens/desktop.sh

# Starts the program, the command given (`env NAME=value …` before it for
# settings of its own), and waits for its window, activated: its process in
# $app, its window in $window. The program is stopped first when the script
# ends, before its screen.
start_program() {
  "$@" &
  app=$!
  desktop_pids=("$app" "${desktop_pids[@]}")
  window=$(wait_for_window '^almana$') || { echo "the window did not appear" >&2; exit 1; }
  xdotool windowactivate --sync "$window"
  sleep 0.5
}
