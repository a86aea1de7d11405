#!/usr/bin/env bash
# Two copies of the desktop tests at once on one machine, as two developers'
# runs or a developer's beside CI would be: each copy's X servers, window
# managers and compositors take displays and sockets the system says are
# free, each copy has a home of its own, and both must pass.
#   tools/screens/two-at-once.sh [build dir]
# Needs what the desktop tests need (tools/install-deps.sh).
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
program=$build/ui/dodurada
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
one_copy() {
  local copy=$1 home=$work/$1
  mkdir -p "$home/home" && mkdir -m 0700 "$home/runtime"
  export HOME=$home/home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
    XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime
  local status=0
  bash tests/screens/notes-survive.sh "$program" "$home/notes-survive" >"$home/notes-survive.log" 2>&1 ||
    { echo "copy $copy: notes-survive failed"; status=1; }
  bash tests/screens/wayland-start.sh "$program" "$home/wayland" >"$home/wayland.log" 2>&1 ||
    { echo "copy $copy: wayland-start failed"; status=1; }
  bash tests/accessibility/screen-reader.sh "$program" >"$home/screen-reader.log" 2>&1 ||
    { echo "copy $copy: screen-reader failed"; status=1; }
  return $status
}
one_copy 1 &
first=$!
one_copy 2 &
second=$!
status=0
wait "$first" || status=1
wait "$second" || status=1
((status == 0)) && echo "both copies passed" || echo "a copy failed"
exit $status
