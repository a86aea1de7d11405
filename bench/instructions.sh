#!/usr/bin/env bash
# Instructions counted by valgrind's callgrind, which hardly depend on the
# machine's other load, for three spans, each beside its bare Qt floor
# (bench/instructions/floor_window.cpp):
#   a month change   a click on the month bar's right arrow until its repaint
#                    is done (the mean of CLICKS clicks, after two that warm up)
#   ... with notes   the same, each month with a typical month file beside the
#                    program (a note on every day, about 5 KB): at most 2 x a
#                    month with no file
#   a typed key      a key typed at the end of a sheet with a note on every
#                    day, with the grid's marks it updates (the mean of KEYS)
#   idle             a second of the window left alone, the sheet focused and
#                    its caret blinking (the mean over IDLE_MS)
#   start-up         from exec to the main window's map request
#                    (--dump-before=xcb_map_window), the captions' fits and
#                    pictures taken from the cache the start before wrote
#   ... cold         the same with an empty cache: the captions fitted and
#                    the cache written (the first start, or one after a
#                    font, screen or program change)
# On an Xvfb display without a window manager, in French.
#   instructions.sh [BUILD_DIR]
# Environment: DISPLAY_NUMBER (default: a free display), CLICKS (default 10), IDLE_MS
# (default 10000), PROGRAM (default BUILD_DIR/ui/dodurada: the program whose
# start is counted, e.g. one built from an older commit).
# Needs valgrind, xvfb and the French locale.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
clicks=${CLICKS:-10}
idle_ms=${IDLE_MS:-10000}
keys=${KEYS:-20}
display=${DISPLAY_NUMBER:+:$DISPLAY_NUMBER}
program=${PROGRAM:-$build/ui/dodurada}

cmake --build "$build" --target dodurada program_probe floor_window >/dev/null
probe=$build/bench/instructions/program_probe
floor=$build/bench/instructions/floor_window

work=$(mktemp -d)
xvfb_pid=
started=()
cleanup() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
source "$here/startup/xvfb.sh"
# A home of its own: nothing of the user's is read or written.
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime \
  XDG_CACHE_HOME=$work/cache LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 HOME=$work/home \
  XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
mkdir -m 0700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

# The instructions of a dump file (its "totals:" or "summary:" line).
totals() { awk '/^(totals|summary):/ { print $2; exit }' "$1"; }

# One span of a probe: its dump named by the span, read once the probe ends.
# Threads are counted apart and summed: zeroing the counters leaves the cost
# of a thread that ended before (the font configuration's reader) in a dump
# of all threads together.
span() {
  local name=$1 out file sum=0
  shift
  out=$work/$name
  mkdir -p "$out"
  (cd "$out" && valgrind --tool=callgrind --separate-threads=yes \
    --callgrind-out-file="$out/callgrind.%p" "$@" >/dev/null 2>&1) || true
  for file in "$out"/callgrind.*.1-*; do sum=$((sum + $(totals "$file"))); done
  echo "$sum"
}

# A start: the dump made just before the first window is mapped; the program
# is then ended.
start() {
  local name=$1 out pid
  shift
  out=$work/$name
  mkdir -p "$out"
  (cd "$out" && exec valgrind --tool=callgrind --dump-before=xcb_map_window \
    --callgrind-out-file="$out/callgrind.%p" "$@" >/dev/null 2>&1) &
  pid=$!
  started+=("$pid")
  for _ in $(seq 1200); do
    compgen -G "$out/callgrind.*.1" >/dev/null && break
    sleep 0.1
  done
  sleep 1  # the dump is written whole
  # A start that fits the captions keeps their pictures once it has drawn:
  # the next start is measured with them.
  if [ "$name" = start-cold ]; then
    for _ in $(seq 1200); do
      [ -f "$XDG_CACHE_HOME/Dodurada/caption-pictures" ] && break
      sleep 0.1
    done
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  totals "$(ls "$out"/callgrind.*.1 | head -1)"
}

month=$(span month-change "$probe" month-change "$clicks")
month_floor=$(span month-floor "$floor" month-change "$clicks")
month_notes=$(span month-notes "$probe" month-change-notes "$clicks")
typing=$(span typing "$probe" typing "$keys")
idle=$(span idle "$probe" idle "$idle_ms")
idle_floor=$(span idle-floor "$floor" idle "$idle_ms")
rm -rf "$XDG_CACHE_HOME/Dodurada"
boot_cold=$(start start-cold "$program")
boot=$(start start "$program")
boot_floor=$(start start-floor "$floor" start)
boot_plain=$(start start-plain "$floor" start-plain)

LC_ALL=C awk -v clicks="$clicks" -v keys="$keys" -v mn="$month_notes" -v t="$typing" -v seconds="$(awk -v ms="$idle_ms" 'BEGIN { print ms / 1000 }')" \
  -v m="$month" -v mf="$month_floor" -v i="$idle" -v if_="$idle_floor" -v s="$boot" -v sc="$boot_cold" -v sf="$boot_floor" -v sp="$boot_plain" '
  function mega(n) { return n / 1e6 }
  BEGIN {
    printf "instructions (callgrind)              dodurada        floor   ratio   goal\n"
    printf "a month change (mean of %2d)      %9.2f M  %9.2f M  %5.2f x   <= 12 M: %s\n", clicks,
      mega(m / clicks), mega(mf / clicks), m / mf, m / clicks <= 12e6 ? "met" : "NOT met"
    printf "... each month with its notes    %9.2f M  %9.2f M  %5.2f x   <= 2 x no file: %s\n",
      mega(mn / clicks), mega(mf / clicks), mn / mf, mn <= 2 * m ? "met" : "NOT met"
    printf "a key typed on a full sheet      %9.2f M                       <= 1 M: %s\n",
      mega(t / keys), t / keys <= 1e6 ? "met" : "NOT met"
    printf "idle, sheet focused, per second  %9.2f M  %9.2f M  %5.2f x   <= 1 M: %s\n",
      mega(i / seconds), mega(if_ / seconds), (if_ > 0 ? i / if_ : 0), i / seconds <= 1e6 ? "met" : "NOT met"
    printf "start-up, exec to map request    %9.2f M  %9.2f M  %5.2f x   <= 1.4 x: %s\n",
      mega(s), mega(sf), s / sf, s / sf <= 1.4 ? "met" : "NOT met"
    printf "... cold, the captions fitted    %9.2f M  %9.2f M  %5.2f x\n",
      mega(sc), mega(sf), sc / sf
    printf "start-up beside a window with a menu bar and an empty text view (%.2f M):\n", mega(sp)
    printf "  everyday start                 %9.2f M             %5.2f x   <= 1.4 x: %s\n",
      mega(s), s / sp, s / sp <= 1.4 ? "met" : "NOT met"
    printf "  first start                    %9.2f M             %5.2f x   <= 1.6 x: %s\n",
      mega(sc), sc / sp, sc / sp <= 1.6 ? "met" : "NOT met"
  }'
