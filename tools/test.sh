#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# Release build that users and packagers make, its Debian package (lintian,
# then installed and used by an ordinary user), and a build under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

jobs=$(nproc)
sudo_cmd=()
((EUID == 0)) || sudo_cmd=(sudo)
# Qt tests draw on the offscreen platform; no display is needed.
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DDODURADA_WARNINGS_AS_ERRORS=ON "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

run_suite build -DCMAKE_BUILD_TYPE=Release

echo "== Debian package"
rm -f build/dodurada_*.deb
cmake --build build --target package
deb=$(echo build/dodurada_*.deb)
lintian --fail-on error,warning "$deb"
"${sudo_cmd[@]}" bash tests/package/installed-program.sh "$deb"

run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DDODURADA_SANITIZE=ON -DDODURADA_BUILD_BENCH=OFF
