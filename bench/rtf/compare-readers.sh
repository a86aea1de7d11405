#!/usr/bin/env bash
# Times this program's RTF reader (rtf_read_cli: read into a QTextDocument)
# against `pandoc -f rtf -t plain` and `unrtf --text` on the same large file,
# whole process each time, and prints the ratios. Each figure is the best of
# several runs: on a shared machine a run only ever gets slower, never faster.
# It also prints the floor under any reader that fills a QTextDocument through
# QTextCursor (rtf_insert_floor: the same paragraphs, prepared beforehand and
# only inserted), and so the most such a reader could gain on the others.
#   compare-readers.sh BUILD_DIR [MEGABYTES] [RUNS]
set -euo pipefail

build=${1:?usage: compare-readers.sh BUILD_DIR [MEGABYTES] [RUNS]}
megabytes=${2:-10}
runs=${3:-5}
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sample="$work/sample.rtf"
"$build/bench/rtf/rtf_make_sample" "$sample" "$megabytes" 2>/dev/null
echo "sample: $(stat -c %s "$sample") bytes"
printf '{\\rtf1 x}' >"$work/tiny.rtf"

# Best wall time of a command, in milliseconds.
best_ms() {
  local best='' start end elapsed
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    elapsed=$(((end - start) / 1000000))
    if [[ -z $best || $elapsed -lt $best ]]; then best=$elapsed; fi
  done
  echo "$best"
}

# Best of the times a program prints itself ("… N ms"), in milliseconds.
best_printed_ms() {
  for ((i = 0; i < runs; i++)); do
    "$@" 2>/dev/null | sed -n 's/.* \([0-9]*\) ms$/\1/p'
  done | sort -n | head -n 1
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

ours=$(best_ms "$build/bench/rtf/rtf_read_cli" "$sample")
echo "rtf_read_cli: ${ours} ms"
# The floor: the program's start and end, as for a tiny file, and the insertion.
start_and_end=$(best_ms "$build/bench/rtf/rtf_read_cli" "$work/tiny.rtf")
insertion=$(best_printed_ms "$build/bench/rtf/rtf_insert_floor" "$sample")
floor=$((start_and_end + insertion))
echo "floor: ${floor} ms (${start_and_end} ms start and end, ${insertion} ms inserting through QTextCursor)"
for reader in "pandoc -f rtf -t plain" "unrtf --text"; do
  tool=${reader%% *}
  if ! command -v "$tool" >/dev/null; then
    echo "$tool: not installed"
    continue
  fi
  # pandoc takes some forty times as long: one run tells enough.
  theirs=$(if [[ $tool == pandoc ]]; then runs=1; fi; best_ms $reader "$sample")
  echo "$reader: ${theirs} ms ($(ratio "$theirs" "$ours") x the time of rtf_read_cli;" \
    "at most $(ratio "$theirs" "$floor") x for a reader as fast as the floor)"
done
