#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# asking apt only when one of them is missing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ clang libclang-rt-14-dev dpkg-dev ccache
  qt6-base-dev qt6-svg-dev libgl-dev libgtest-dev libbenchmark-dev libcups2-dev
  libfontconfig-dev libxcb1-dev libical-dev
  # the layout tool at the version the code is laid out with (clang-format-14 -i): another
  # version moves lines no one touched
  clang-format-14
  # run
  libqt6svg6 qt6-qpa-plugins fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonts-urw-base35
  qt6-translations-l10n libc-l10n
  # test: a printing system (the test adds its own PDF-capturing printer), PDF tools to read
  # the printed pages, independent RTF readers, the menu entry's, AppStream's and Debian's
  # checkers, and a desktop on which the installed program is used (X server, window
  # manager, input)
  cups cups-client poppler-utils pandoc unrtf desktop-file-utils appstream lintian
  # other readers of the iCalendar files the program writes, and of the calendars it reads
  python3-icalendar python3-recurring-ical-events
  # LibreOffice Writer without its desktop parts: what a word processor reads of a saved file
  # (about 260 MB; converts as root with no display)
  libreoffice-writer-nogui
  xvfb openbox xdotool x11-utils
  # what a screen reader reads of the program, through AT-SPI in a D-Bus session of the
  # test's own (tests/accessibility), in French (the locale is built from locales' source)
  at-spi2-core python3-pyatspi dbus locales
  # a Wayland start: a headless compositor and Qt's Wayland plugin
  weston qt6-wayland
  # screenshots and timings by hand (tools/screens, bench/quit-time.sh); the month change's
  # timer watches the window's damage and clicks through XTEST (bench/frame); a user's next
  # day with the clock set forward (tools/screens/month-notes.sh)
  imagemagick bc libxcb-damage0-dev libxcb-xtest0-dev faketime
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  ((EUID == 0)) || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi
