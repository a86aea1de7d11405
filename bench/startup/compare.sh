#!/usr/bin/env bash
# Start-up of the program against a bare Qt window of the same size: launch to
# the first top-level window mapped (an X event), and the peak memory (VmHWM)
# a while after. Runs alternate between the two programs; the medians and the
# program's ratios to the bare window are printed with the goals.
#   compare.sh [BUILD_DIR] [RUNS]
# Environment: DISPLAY_NUMBER (default: a free one) is the Xvfb display started
# for the run (one already running there is used as it is, and must have no
# window manager); HOLD_SECONDS (default 2) is the wait between the map and the
# memory reading; PROGRAM (default BUILD_DIR/ui/dodurada) is the program
# measured, e.g. one built from an older commit, or
# BUILD_DIR/bench/startup/startup_label_window, the floor of any window with text.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
runs=${2:-9}
display=${DISPLAY_NUMBER:+:$DISPLAY_NUMBER}
hold=${HOLD_SECONDS:-2}

# What the measurement itself needs: an X server without a window manager and
# the French locale the program is used in.
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$' || need+=(locales)
if ((${#need[@]})); then
  sudo_cmd=()
  ((EUID == 0)) || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${need[@]}"
fi
if ! locale -a | grep -qi '^fr_FR\.utf-\?8$'; then
  sudo_cmd=()
  ((EUID == 0)) || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" sed -i 's/^# *fr_FR.UTF-8/fr_FR.UTF-8/' /etc/locale.gen
  "${sudo_cmd[@]}" locale-gen
fi

cmake --build "$build" --target dodurada startup_bare_window startup_text_window startup_label_window \
  startup_map_timer >/dev/null
program=${PROGRAM:-$build/ui/dodurada}
bare=$build/bench/startup/startup_bare_window
text=$build/bench/startup/startup_text_window
timer=$build/bench/startup/startup_map_timer

xvfb_pid=
work=$(mktemp -d)
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# A home of its own: nothing of the user's is read or written.
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime HOME=$work/home \
  XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data \
  XDG_STATE_HOME=$work/state
mkdir -m 0700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
# The programs run in French; the figures are printed with decimal points.
export LC_ALL=C

# One run: "map_ms hwm_kb libs cpu_ms". The program starts in a folder of its own so
# nothing it may write lands in the tree.
measure() {
  (cd "$work" && LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 "$timer" "$hold" "$1") |
    sed -E 's/map_ms=([0-9.]+) cpu_ms=([0-9.]+) hwm_kb=([0-9]+) rss_kb=[0-9]+ libs=([0-9]+)/\1 \3 \4 \2/'
}

# A first run of each warms the file and font caches; it is not counted.
measure "$bare" >/dev/null
measure "$text" >/dev/null
measure "$program" >/dev/null
for ((i = 1; i <= runs; i++)); do
  measure "$bare" >>"$work/bare"
  measure "$text" >>"$work/text"
  measure "$program" >>"$work/program"
  printf 'run %d/%d: bare %s | dodurada %s\n' "$i" "$runs" "$(tail -1 "$work/bare")" \
    "$(tail -1 "$work/program")" >&2
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_median() { awk -v c="$2" '{ print $c }' "$1" | median; }
linked() { ldd "$1" | grep -c '=>'; }

bare_ms=$(column_median "$work/bare" 1)
bare_kb=$(column_median "$work/bare" 2)
text_ms=$(column_median "$work/text" 1)
text_kb=$(column_median "$work/text" 2)
program_ms=$(column_median "$work/program" 1)
program_kb=$(column_median "$work/program" 2)

# The processor time up to the map is printed beside the wall time: it varies
# far less with the machine's load, which helps tell a cut from noise.
awk -v runs="$runs" -v bms="$bare_ms" -v bkb="$bare_kb" -v pms="$program_ms" -v pkb="$program_kb" \
  -v tms="$text_ms" -v tkb="$text_kb" -v bcpu="$(column_median "$work/bare" 4)" -v pcpu="$(column_median "$work/program" 4)" \
  -v bl="$(linked "$bare")" -v pl="$(linked "$program")" \
  -v bloaded="$(column_median "$work/bare" 3)" -v ploaded="$(column_median "$work/program" 3)" '
  BEGIN {
    tr = pms / bms; mr = pkb / bkb
    printf "medians of %d alternating runs  launch -> mapped  (processor)   peak memory (VmHWM)   shared libraries linked / loaded\n", runs
    printf "bare Qt window                 %8.1f ms  (%6.1f ms)     %8.1f MB           %3d / %3d\n", bms, bcpu, bkb / 1024, bl, bloaded
    printf "dodurada                       %8.1f ms  (%6.1f ms)     %8.1f MB           %3d / %3d\n", pms, pcpu, pkb / 1024, pl, ploaded
    printf "ratio                          %8.2f x   (%6.2f x)      %8.2f x\n", tr, pcpu / bcpu, mr
    printf "goals                          launch -> mapped <= 1.25 x: %s; peak memory <= 1.15 x: %s\n",
      tr <= 1.25 ? "met" : "NOT met", mr <= 1.15 ? "met" : "NOT met"
    printf "window with a menu and a text  %8.1f ms                    %8.1f MB\n", tms, tkb / 1024
    printf "dodurada beside it             %8.2f x                     %8.2f x   peak memory <= 1.15 x: %s\n",
      pms / tms, pkb / tkb, pkb / tkb <= 1.15 ? "met" : "NOT met"
  }'
