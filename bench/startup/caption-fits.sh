#!/usr/bin/env bash
# Shows that a start taking the captions' fits and pictures from the cache
# draws every pixel as a start that fits them and draws their text:
# screenshot.sh runs twice with one cache folder, the first start fitting
# the captions, taking their pictures and writing both files, the second
# reading them (the files are then left as they were), and the shots are
# compared with
# `compare -metric AE`. The About box is left out: it has no caption, and its
# face's wink makes two shots of it differ now and then.
#   caption-fits.sh BUILD_DIR [OUT_DIR]
# Environment: as screenshot.sh (DISPLAY_NUMBER, SCALE; not STATE_DIR).
# Prints each shot's count of differing pixels; fails unless all are 0.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:?usage: caption-fits.sh BUILD_DIR [OUT_DIR]}" && pwd)
out=${2:-$(mktemp -d)}
mkdir -p "$out"
# One home for both starts: what fontconfig reads from it is part of what
# the cache is kept under.
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
file=$state/cache/Dodurada/caption-fits
pictures=$state/cache/Dodurada/caption-pictures

# Every shot of the kept start against the fitting start's; false when one
# differs.
same_shots() {
  local shot name differing same=0
  for shot in "$out"/fitted/*.png; do
    name=$(basename "$shot")
    [ "$name" = about-box.png ] && continue
    differing=$(compare -metric AE "$shot" "$out/kept/$name" null: 2>&1) || true
    echo "$name: $differing"
    [ "$differing" = 0 ] || same=1
  done
  cmp -s "$out"/{fitted,kept}/main-window-icon.txt || { echo "main-window-icon.txt differs"; same=1; }
  return "$same"
}

# The sheet's caret blinks: a shot may catch it in the other phase, at
# twice the size above all. Both starts are taken again then; a caption
# drawn otherwise would differ every time.
for attempt in 1 2 3; do
  rm -rf "$state/cache/Dodurada"
  STATE_DIR=$state bash "$here/screenshot.sh" "$build" "$out/fitted" >/dev/null
  [ -f "$file" ] || { echo "the first start wrote no $file" >&2; exit 1; }
  [ -f "$pictures" ] || { echo "the first start wrote no $pictures" >&2; exit 1; }
  written=$(stat -c '%i %Y %s' "$file" "$pictures")
  STATE_DIR=$state bash "$here/screenshot.sh" "$build" "$out/kept" >/dev/null
  if [ "$(stat -c '%i %Y %s' "$file" "$pictures")" != "$written" ]; then
    echo "the start from the cache wrote it again: it fitted or drew a caption from its text" >&2
    exit 1
  fi
  echo "take $attempt:"
  if same_shots; then
    echo "$out"
    exit 0
  fi
done
echo "$out"
exit 1
