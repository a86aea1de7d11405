#!/bin/bash
# Prints through a CUPS server of the test's own: a scheduler in a temporary
# folder, reachable only through a unix socket there, with one queue whose
# backend keeps every job's PDF. The Qt test executable given as the first
# argument prints through it in three stages and checks what comes out:
#   1. no printer at all (a fresh server, then a socket nobody listens on);
#   2. a colour A4 printer as the default;
#   3. a printer without a PPD as the default (the preview only);
#   4. the capture printer refusing jobs.
set -u

test_exe=${1:?usage: cups_print_test.sh <print test executable>}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cupsd=/usr/sbin/cupsd

for tool in "$cupsd" lpadmin lpstat cupsreject pdftotext pdftoppm pdfinfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAIL: $tool is missing; install the cups, cups-client and poppler-utils packages" >&2
    exit 1
  fi
done

# A short path: the socket's name must fit in a sockaddr_un.
root=$(mktemp -d /tmp/dodurada-cups.XXXXXX) || exit 1
socket=$root/cups.sock
cupsd_pid=

show_log() {
  echo "---- CUPS error_log ----" >&2
  tail -n 200 "$root/log/error_log" >&2 2>/dev/null
  echo "---- end of error_log ----" >&2
}

stop_cupsd() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null
    # Bounded: a scheduler that ignores SIGTERM for 10 s is killed outright.
    for _ in $(seq 100); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
    cupsd_pid=
  fi
}
watcher_pid=
trap 'stop_cupsd; [ -n "$watcher_pid" ] && kill "$watcher_pid" 2>/dev/null; rm -rf "$root"' EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL: $*" >&2
  show_log
  exit 1
}

mkdir -p "$root"/{etc/ppd,etc/ssl,spool/tmp,cache,state,log,bin/backend,bin/filter,bin/daemon,out,home} ||
  exit 1
chmod 0755 "$root" "$root/bin" "$root/bin/backend"

cat >"$root/etc/cupsd.conf" <<CONF
LogLevel debug
MaxLogSize 0
Listen $socket
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

cat >"$root/etc/cups-files.conf" <<CONF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ServerBin $root/bin
ServerKeychain $root/etc/ssl
DataDir /usr/share/cups
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
Printcap $root/etc/printcap
FileDevice No
SystemGroup root
CONF

# Mode 0700 makes the scheduler run the backend as root, which can write into
# this private folder.
install -m 0700 "$here/capture-backend.sh" "$root/bin/backend/capture" || exit 1
ln -s /usr/lib/cups/daemon/cups-exec "$root/bin/daemon/cups-exec" || exit 1

"$cupsd" -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" &
cupsd_pid=$!
# Should this script be killed outright (a test timeout), its traps do not
# run: a watcher then stops the scheduler and removes the folder.
script_pid=$$
(
  while kill -0 "$script_pid" 2>/dev/null; do sleep 1; done
  kill "$cupsd_pid" 2>/dev/null
  sleep 2
  rm -rf "$root"
) </dev/null >/dev/null 2>&1 &
watcher_pid=$!

for _ in $(seq 150); do
  if [ -S "$socket" ] && lpstat -h "$socket" -r >/dev/null 2>&1; then break; fi
  kill -0 "$cupsd_pid" 2>/dev/null || fail "cupsd stopped at start"
  sleep 0.1
done
lpstat -h "$socket" -r >/dev/null 2>&1 || fail "cupsd did not answer on $socket within 15 s"

# The program reads no environment of its own; libcups finds the server
# through CUPS_SERVER. HOME keeps the user's own lpoptions out. Under the
# leak checker, leaks inside libcups itself are not the program's.
run_tests() {
  local server=$1
  shift
  env -u PRINTER -u LPDEST HOME="$root/home" CUPS_SERVER="$server" \
    DODURADA_PRINT_OUT="$root/out" QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
    LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    "$test_exe" "$@" || fail "$test_exe $* (CUPS_SERVER=$server)"
}

echo "== no printer installed"
run_tests "$socket" reportsMissingPrinter
echo "== no print server at all"
run_tests "$root/nobody-listens.sock" reportsMissingPrinter

lpadmin -h "$socket" -p capture -E -v "capture:$root/out" -P "$here/capture-printer.ppd" ||
  fail "lpadmin could not add the capture printer"
lpadmin -h "$socket" -d capture || fail "lpadmin could not make capture the default"

echo "== default printer"
run_tests "$socket" printsSheet printsOverSeveralPages previewsWithoutError

# A queue without a PPD, as a driverless printer's: asked for its PPD, the
# server answers that there is none.
echo "== default printer without a PPD"
lpadmin -h "$socket" -p brute -E -v "capture:$root/out" || fail "lpadmin could not add the raw printer"
lpadmin -h "$socket" -d brute || fail "lpadmin could not make brute the default"
run_tests "$socket" previewsWithoutError
lpadmin -h "$socket" -d capture || fail "lpadmin could not make capture the default again"

echo "== printer refusing jobs"
cupsreject -h "$socket" capture || fail "cupsreject failed"
run_tests "$socket" reportsRefusedJob previewsWithoutError

echo "PASS"
