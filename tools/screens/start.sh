#!/usr/bin/env bash
# Sourced by the desktop scripts that drive the program with real input,
# from the repository's top. Reads the script's arguments, [build dir]
# [output dir] [display], into $build, $out (by default <build
# dir>/screens/<script's name>) and $display (by default a free one); makes
# the output folder, sets the French locale (french.sh) and starts a desktop
# on that display (desktop.sh).
build=${1:-build}
out=${2:-$build/screens/$(basename "$0" .sh)}
display=${3:-}
mkdir -p "$out"
source tools/screens/french.sh
DISPLAY_NUMBER=${display#:}
source tools/screens/desktop.sh

# Starts the program, the command given (`env NAME=value …` before it for
# settings of its own), and waits for its window, framed, focused and drawn:
# its process in $app, its window in $window. The program is stopped first
# when the script ends, before its screen.
start_program() {
  "$@" &
  app=$!
  desktop_pids=("$app" "${desktop_pids[@]}")
  window=$(wait_for_window '^almana$') || { echo "the window did not appear" >&2; exit 1; }
  wait_for_frame "$window" || { echo "the window manager did not frame the window" >&2; exit 1; }
  xdotool windowactivate --sync "$window"
  wait_for_focus "$window" || { echo "the window did not get the focus" >&2; exit 1; }
  wait_for_still_picture "$window" || { echo "the window was not drawn" >&2; exit 1; }
}

# A screenshot of the whole screen into the output folder, as $1.
shot() { import -window root "$out/$1"; }

# A copy of the program in a folder of its own, $folder, removed at the end
# with the desktop: it keeps its month files beside itself, and nothing the
# user has is touched.
own_copy() {
  folder=$(mktemp -d)
  trap 'stop_desktop; rm -rf "$folder"' EXIT
  cp "$build/ui/dodurada" "$folder/dodurada"
}
