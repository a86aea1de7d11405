#!/usr/bin/env bash
# Runs each desktop test RUNS times (default 10) while stress-ng keeps both
# processor cores busy, one test at a time, and prints each test's count of
# passes and failures. The desktop tests wait for events, never for set
# times: a loaded machine must only make them slower.
#   tools/screens/under-load.sh [build dir]
# Environment: RUNS (default 10), TESTS (a ctest regex, default every
# desktop test). Needs stress-ng.
set -uo pipefail
build=${1:-build}
runs=${RUNS:-10}
tests=${TESTS:-'^desktop\.'}
mapfile -t names < <(ctest --test-dir "$build" -N -R "$tests" | sed -n 's/^ *Test *#[0-9]*: //p')
((${#names[@]} > 0)) || { echo "no test matches $tests in $build" >&2; exit 1; }
stress-ng --cpu 2 --quiet &
load=$!
trap 'kill $load 2>/dev/null' EXIT
status=0
for name in "${names[@]}"; do
  passed=0
  failed=0
  for ((i = 1; i <= runs; i++)); do
    if ctest --test-dir "$build" -R "^${name//./\\.}\$" --output-on-failure >"$build/under-load-$name-$i.log" 2>&1; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
      echo "$name: run $i failed, see $build/under-load-$name-$i.log"
    fi
  done
  echo "$name: $passed passed, $failed failed of $runs, both cores loaded"
  ((failed == 0)) || status=1
done
exit $status
