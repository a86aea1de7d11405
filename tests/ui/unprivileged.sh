#!/usr/bin/env bash
# Runs a test program as an unprivileged user: folder modes do not hold root
# back. As root, the program is copied to a folder that user can reach (the
# build tree may sit under a private home) and started as "nobody".
set -euo pipefail
program=$1
shift
if ((EUID != 0)); then
  exec "$program" "$@"
fi
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
chmod 755 "$place"
cp "$program" "$place/"
# So is LeakSanitizer's suppression list, if any.
if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]+) ]]; then
  cp "${BASH_REMATCH[1]}" "$place/lsan.supp"
  LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$place/lsan.supp}
  export LSAN_OPTIONS
fi
home="$place/home"
mkdir -p "$home/run"
chmod 700 "$home/run"
chown -R nobody:nogroup "$home"
# Not exec: the trap removes the copy afterwards. The user's folders and the
# saves' locks are all in that home.
HOME="$home" TMPDIR="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/.config" \
  XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
  XDG_STATE_HOME="$home/.local/state" DODURADA_TEST_LOCKS="$home" \
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
  "$place/$(basename "$program")" "$@"
