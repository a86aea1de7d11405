#!/usr/bin/env bash
# Checks that two builds of the RTF reader make the same documents: each file
# is read by both, and what was read (every run with its format) and the RTF
# written back from it must be byte for byte the same. Used when the reader is
# reshaped or made faster, over the fixtures, the fuzz corpus and regressions.
#   tools/rtf-same-documents.sh OLD_BUILD NEW_BUILD FILE_OR_FOLDER...
set -euo pipefail

old=${1:?usage: rtf-same-documents.sh OLD_BUILD NEW_BUILD FILE_OR_FOLDER...}
new=${2:?usage: rtf-same-documents.sh OLD_BUILD NEW_BUILD FILE_OR_FOLDER...}
shift 2
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
checked=0
differ=0
while IFS= read -r -d '' file; do
  for mode in --dump --rtf; do
    # A file either build refuses or crashes on must do the same in both.
    "$old/bench/rtf/rtf_read_cli" "$mode" "$file" >"$work/old" 2>/dev/null || echo "exit $?" >>"$work/old"
    "$new/bench/rtf/rtf_read_cli" "$mode" "$file" >"$work/new" 2>/dev/null || echo "exit $?" >>"$work/new"
    if ! cmp -s "$work/old" "$work/new"; then
      echo "differs ($mode): $file"
      differ=$((differ + 1))
    fi
  done
  checked=$((checked + 1))
done < <(find "$@" -type f -print0)
echo "$checked files read by both, $differ differences"
[[ $differ -eq 0 ]]
