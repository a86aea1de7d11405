#!/usr/bin/env bash
# Fails when a file of the program's layers (core/, rtf/, store/, calendar/,
# search/, ui/) is named nowhere in docs/map.md: the map is where a new developer
# finds which file holds what, and it must not fall behind the tree. A file
# counts as named when its name without the extension (`SheetJoin` for
# store/SheetJoin.cpp and .hpp) stands in the map as a word.
#   map-check.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
map=docs/map.md
# One pass over the map's words and the files' names.
missing=$(find core rtf store calendar search ui -type f ! -name CMakeLists.txt | sort |
  awk 'NR == FNR { for (i = 1; i <= NF; i++) named[$i] = 1; next }
       { name = $0; sub(/.*\//, "", name); sub(/\..*/, "", name); if (!(name in named)) print }' \
    FS='[^A-Za-z0-9_-]+' "$map" FS='\n' -)
if [[ -n "$missing" ]]; then
  sed "s|^|not in $map: |" <<<"$missing"
  echo "$(wc -l <<<"$missing") file(s) missing from $map: name each with its room and concern"
  exit 1
fi
echo "every file of core/, rtf/, store/, calendar/, search/ and ui/ is named in $map"
