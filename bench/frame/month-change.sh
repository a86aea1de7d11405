#!/usr/bin/env bash
# A month change as the user sees it, from the click on the month bar's arrow
# to the last pixel painted, over 22 clicks: the median and the maximum, to
# hold within one frame of a 60 Hz screen (16.7 ms). On Xvfb without a
# window manager, the program in French.
#
# With NOTES=1, each month of the year has a typical month file beside the
# program (a note on every day, about 5 KB), written first and removed after.
#
# Usage: [NOTES=1] bash bench/frame/month-change.sh [build-dir] [clicks]
# Needs xvfb and xdotool; a free display unless $display names one.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$here/build}")
clicks=${2:-22}
display=${display:-}
source "$here/bench/startup/xvfb.sh"
export DISPLAY=$display
# A home of its own: nothing of the user's is read or written.
home=$(mktemp -d)
export HOME=$home/home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
  XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state XDG_RUNTIME_DIR=$home/runtime
mkdir -p "$HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"

app=
cleanup() {
  [[ -z "$app" ]] || { kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; }
  [[ -z "$xvfb_pid" ]] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$home"
}
trap cleanup EXIT

year=$(date +%Y)
if [[ "${NOTES:-0}" == 1 ]]; then
  probe_dir="$build/bench/instructions"
  LC_ALL=fr_FR.UTF-8 QT_QPA_PLATFORM=xcb "$probe_dir/program_probe" write-months 0 >/dev/null 2>&1
  for month in $(seq 12); do
    mv "$probe_dir/Dodurada_${month}_${year}.rtf" "$build/ui/"
  done
  rm -rf "$probe_dir/Anciennes versions"
  trap 'cleanup; for m in $(seq 12); do rm -f "$build/ui/Dodurada_${m}_${year}.rtf"; done' EXIT
fi

LC_ALL=fr_FR.UTF-8 QT_QPA_PLATFORM=xcb "$build/ui/dodurada" >/dev/null 2>&1 &
app=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^almana$' 2>/dev/null | head -1) && [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || { echo "no window" >&2; exit 1; }
sleep 1

# The month bar's arrows: the bar is at (440, 192) in the client area, 297
# wide and 17 high, below the menu bar.
menu_bar=18
y=$((192 + 8 + menu_bar))
# The program's processor time (user and system, in clock ticks), which
# hardly depends on what else the machine runs.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
before=$(cpu_ticks)
"$build/bench/frame/month_change_timer" "$window" $((440 + 8)) "$y" $((440 + 297 - 8)) "$y" \
  "$(date +%-m)" "$clicks"
after=$(cpu_ticks)
awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v n="$clicks" \
  'BEGIN {printf "program_cpu_ms_per_click=%.1f (including the %d hover and settle waits)\n", 1000 * t / hz / n, n}'
