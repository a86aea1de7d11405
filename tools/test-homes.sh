#!/usr/bin/env bash
# Makes afresh, under ROOT, a home of its own for each test named: HOME and
# the XDG folders (config, cache, data, state, and a private runtime folder).
# CTest runs it first (the fixture test_homes); tests/CMakeLists.txt points
# each test's environment there, so no test reads or writes the user's own.
#   test-homes.sh ROOT NAME...
set -euo pipefail
root=$1
shift
rm -rf "$root"
for name in "$@"; do
  mkdir -p "$root/$name"/{home,config,cache,data,state}
  mkdir -m 0700 "$root/$name/runtime"
done
