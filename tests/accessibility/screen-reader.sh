#!/usr/bin/env bash
# Runs the program as a screen reader meets it: its own D-Bus session (with
# the accessibility bus it starts), Xvfb on a free display with openbox, and
# screen_reader.py walking the tree through AT-SPI. Needs at-spi2-core,
# python3-pyatspi, dbus, xvfb, openbox, xdotool, x11-utils and locales' fr_FR
# source.
#   screen-reader.sh PROGRAM
set -euo pipefail

program=$(readlink -f "${1:?usage: screen-reader.sh PROGRAM}")
here=$(cd "$(dirname "$0")" && pwd)

# Everything below talks to the D-Bus session this script owns.
if [[ "${DODURADA_OWN_BUS:-}" != 1 ]]; then
  DODURADA_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$program"
fi

source "$here/../../tools/screens/desktop.sh"

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # The display goes too: a program that asks before it ends ends with it.
  stop_desktop
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# French, as the program's users run it; the locale is built here when the
# system does not have it.
if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
  mkdir -p "$work/locale"
  localedef -i fr_FR -f UTF-8 "$work/locale/fr_FR.UTF-8" 2>/dev/null ||
    [[ -d "$work/locale/fr_FR.UTF-8" ]]
  export LOCPATH="$work/locale"
fi
french=(LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 LANGUAGE=fr)

# A copy of the program in an empty folder of its own keeps its month files
# there, so "Lire le mois courant" finds none; the data folder is empty too.
mkdir -p "$work/program" "$work/home"
cp "$program" "$work/program/dodurada"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
export XDG_RUNTIME_DIR="$work/home/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Qt speaks AT-SPI even where no desktop setting turns it on.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
env "${french[@]}" "$work/program/dodurada" >"$work/program.log" 2>&1 &
pids+=($!)

status=0
# Debian's Python, the one python3-pyatspi is for.
timeout 240 env "${french[@]}" DODURADA_FOLDER="$work/program" /usr/bin/python3 "$here/screen_reader.py" ||
  status=$?
if ((status != 0)); then
  echo "--- program output" >&2
  cat "$work/program.log" >&2
fi
exit "$status"
