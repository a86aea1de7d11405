#!/usr/bin/env bash
# Times this program's RTF reader (rtf_read_cli: read into a QTextDocument)
# against `pandoc -f rtf -t plain` and `unrtf --text` on the same large file,
# whole process each time, median of several runs, and prints the ratios.
#   compare-readers.sh BUILD_DIR [MEGABYTES] [RUNS]
set -euo pipefail

build=${1:?usage: compare-readers.sh BUILD_DIR [MEGABYTES] [RUNS]}
megabytes=${2:-10}
runs=${3:-3}
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sample="$work/sample.rtf"
"$build/bench/rtf/rtf_make_sample" "$sample" "$megabytes" 2>/dev/null
echo "sample: $(stat -c %s "$sample") bytes"

# Median wall time of a command, in milliseconds.
median_ms() {
  local times=() start end
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

ours=$(median_ms "$build/bench/rtf/rtf_read_cli" "$sample")
echo "rtf_read_cli: ${ours} ms"
for reader in "pandoc -f rtf -t plain" "unrtf --text"; do
  tool=${reader%% *}
  if ! command -v "$tool" >/dev/null; then
    echo "$tool: not installed"
    continue
  fi
  theirs=$(median_ms $reader "$sample")
  ratio=$(awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "%.2f", a / b }')
  echo "$reader: ${theirs} ms (${ratio} x the time of rtf_read_cli)"
done
