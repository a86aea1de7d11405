#!/usr/bin/env bash
# The search of every month's notes beside `grep -ril` over the same 612
# month files (2008 to 2058, written by the program's own writer, about 5 KB
# each, "Zanzibar" in one month only), in one run:
#   - wall time, median of RUNS fresh processes: the search cold (the first
#     in a process) and warm (the second), grep -ril;
#   - the search's peak memory (VmHWM, and /usr/bin/time's maximum resident size);
#   - instructions counted by callgrind, which hardly depend on the machine's
#     load: each search alone, the search process whole, and grep whole.
# Usage: bash bench/search/compare.sh [build dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
runs=${2:-9}
bench="$PWD/$build/bench/search/search_bench"
word=zanzibar
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
QT_QPA_PLATFORM=offscreen "$bench" make "$folder" 2>/dev/null
# The files are in the page cache for both: neither reads the disk.
cat "$folder"/* >/dev/null

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
cold=() warm=() grepped=()
for _ in $(seq "$runs"); do
  out=$("$bench" search "$folder" "$word" 2>/dev/null)
  cold+=("$(awk '/^cold_ms/ { print $2 }' <<<"$out")")
  warm+=("$(awk '/^warm_ms/ { print $2 }' <<<"$out")")
  start=$EPOCHREALTIME
  grep -ril "$word" "$folder" >/dev/null
  end=$EPOCHREALTIME
  grepped+=("$(( (${end/./} - ${start/./}) ))")
done
cold_ms=$(printf '%s\n' "${cold[@]}" | median)
warm_ms=$(printf '%s\n' "${warm[@]}" | median)
grep_ms=$(printf '%s\n' "${grepped[@]}" | median | awk '{ printf "%.2f", $1 / 1000 }')
peak_kb=$(awk '/^peak_kB/ { print $2 }' <<<"$out")
/usr/bin/time -f '%M' "$bench" search "$folder" "$word" >/dev/null 2>"$folder.time" || true
max_rss=$(tail -1 "$folder.time"); rm -f "$folder.time"

echo "files: $(ls "$folder" | wc -l), $(du -sk "$folder" | cut -f1) KB"
echo "$out" | grep -v '_ms\|peak' | head -3
printf 'wall ms (median of %d): cold %s  warm %s  grep -ril %s  (cold %.1f x grep, warm %.2f x grep)\n' \
  "$runs" "$cold_ms" "$warm_ms" "$grep_ms" "$(echo "$cold_ms / $grep_ms" | bc -l)" \
  "$(echo "$warm_ms / $grep_ms" | bc -l)"
echo "peak memory of the search process: VmHWM $((peak_kb / 1024)) MB, max RSS $((max_rss / 1024)) MB"

if command -v valgrind >/dev/null; then
  cg=$(mktemp -d)
  (cd "$cg" && valgrind --tool=callgrind --callgrind-out-file=search.out \
     "$bench" search "$folder" "$word" >/dev/null 2>&1)
  (cd "$cg" && SEARCH_BENCH_WHOLE=1 valgrind --tool=callgrind --callgrind-out-file=whole.out \
     "$bench" search "$folder" "$word" >/dev/null 2>&1)
  (cd "$cg" && valgrind --tool=callgrind --callgrind-out-file=grep.out \
     grep -ril "$word" "$folder" >/dev/null 2>&1)
  total() { awk '/^summary:|^totals:/ { print $2; exit }' "$1"; }
  # The program dumps the counts after each search (cold, then warm).
  parts=("$cg"/search.out.1 "$cg"/search.out.2)
  printf 'instructions: cold search %s, warm search %s, search process whole %s, grep -ril whole %s\n' \
    "$(total "${parts[0]}")" "$(total "${parts[1]}")" "$(total "$cg/whole.out")" \
    "$(total "$cg/grep.out")"
  rm -rf "$cg"
fi
