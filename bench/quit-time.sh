#!/usr/bin/env bash
# How long the process outlives its window when the user quits: starts the
# program under a virtual screen with a window manager, quits it, and times
# from the moment the main window is gone to the moment the process has ended.
# Prints each run and the median, in seconds.
#
# Usage: bench/quit-time.sh [program] [runs] [how]
#   how: ctrl+q (default), button (the "Quitter" button), close (title bar,
#   through the window manager's Alt+F4), about (Ctrl+Q with the About box open)
# Needs xvfb, openbox, xdotool, x11-utils; uses a free display.
set -euo pipefail
export LC_ALL=C  # decimal points in the figures
here=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$here/build/ui/dodurada}")
runs=${2:-10}
how=${3:-ctrl+q}
source "$here/tools/screens/desktop.sh"
# A home of its own: nothing of the user's is read or written (desktop.sh
# gave the configuration one).
home=$(mktemp -d)
export HOME=$home/home XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
  XDG_STATE_HOME=$home/state XDG_RUNTIME_DIR=$home/runtime
mkdir -p "$HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"

now() { date +%s.%N; }
times=()
for ((run = 1; run <= runs; ++run)); do
  env LC_ALL=fr_FR.UTF-8 "$program" >/dev/null 2>&1 &
  app=$!
  window=$(wait_for_window '^almana$')
  sleep 1  # let the window settle as a user would
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  case "$how" in
    ctrl+q) xdotool key ctrl+q ;;
    about)
      # From the sheet, three steps back in the keyboard order is "A propos".
      xdotool mousemove --window "$window" 200 400 click 1
      xdotool key shift+Tab shift+Tab shift+Tab space
      sleep 0.5
      xdotool key ctrl+q
      ;;
    close) xdotool key alt+F4 ;;
    button)
      # "Quitter" sits at 630, 8 of the client area, 123 × 34.
      xdotool mousemove --window "$window" 690 40 click 1
      ;;
  esac
  # The window is gone once no visible window carries its caption.
  while xdotool search --onlyvisible --name '^almana$' >/dev/null 2>&1; do sleep 0.005; done
  gone=$(now)
  wait "$app" || true
  ended=$(now)
  times+=("$(echo "$ended - $gone" | bc -l)")
  printf 'run %2d: %.3f s\n' "$run" "${times[-1]}"
done
printf '%s\n' "${times[@]}" | sort -g | awk '{v[NR] = $1} END {
  m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "median over %d runs: %.3f s (min %.3f, max %.3f)\n", NR, m, v[1], v[NR]
}'
