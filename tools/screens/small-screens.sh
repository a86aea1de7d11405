#!/usr/bin/env bash
# The main window on screens of every size, under the openbox window manager:
# its frame never outgrows the screen's available area (a dock's strut
# excluded), sits inside it with the whole title bar, and on a screen smaller
# than the design the client area scrolls down to the last control. On a big
# screen nothing scrolls and the frame measures 835x749, centred. The window
# manager has the last word: a size or place set right after the start stays.
# Started again, the window has the frame it had when it was ended.
# Takes a screenshot of each case.
#
# Usage: tools/screens/small-screens.sh PROGRAM STRUT_DOCK [OUT_DIR]
# Needs xvfb, openbox, xdotool, x11-utils, imagemagick; each case takes a free display.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath "$1")
dock=$(realpath "$2")
out=${3:-/tmp/dodurada-screens}
mkdir -p "$out"

failures=0
# Each case has a display of its own, one the system says is free: a server
# that is still going away must not answer for the next case's.
fail() {
  echo "FAIL [$case_name] $*"
  failures=$((failures + 1))
}

# X, Y, WIDTH, HEIGHT of a window on the screen.
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# Starts the program, the environment given before it, on this case's
# desktop, and waits for its window, framed: its process in $app, its window
# in $window.
start_framed() {
  env "$@" "$program" >"$out/small-screens.log" 2>&1 &
  app=$!
  desktop_pids=("$app" "${desktop_pids[@]}")
  window=$(wait_for_window '^almana$') || { echo "FAIL [$case_name] no window"; exit 1; }
  wait_for_frame "$window" || { echo "FAIL [$case_name] the window was not framed"; exit 1; }
}

# The frame's place and size into fx fy fw fh, the client's size into cw ch.
measure() {
  frame=$(xwininfo -id "$window" -tree | awk '/Parent window id/ {print $4}')
  read -r fx fy fw fh < <(geometry_of "$frame")
  read -r _ _ cw ch < <(geometry_of "$window")
}

# Succeeds when the frame measures WIDTH x HEIGHT (give or take the
# rounding of a scale) and lies inside the area X Y AREA_WIDTH AREA_HEIGHT,
# centred there when CENTRED is "centred".
frame_fits() {
  local w=$1 h=$2 ax=$3 ay=$4 aw=$5 ah=$6 centred=$7
  measure
  local dx=$((2 * fx + fw - 2 * ax - aw)) dy=$((2 * fy + fh - 2 * ay - ah))
  ((fw - w >= -2 && fw - w <= 2 && fh - h >= -2 && fh - h <= 2)) || return 1
  ((fx >= ax && fy >= ay && fx + fw <= ax + aw && fy + fh <= ay + ah)) || return 1
  [[ "$centred" != centred ]] || ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}

# The lowest row of the window's picture that shows the Easter panel: a row
# with at least WIDE aqua pixels (the date picker, aqua too, is narrower);
# -1 when none is in view.
lowest_aqua_row() {
  import -window "$1" "$2" 2>/dev/null
  convert "$2" txt:- |
    awk -F'[,:]' -v wide="$3" '/#00FFFF/ {count[$2]++}
      END {row = -1; for (r in count) if (count[r] >= wide && r + 0 > row) row = r + 0; print row}'
}

# One start of the program on a screen WIDTHxHEIGHT, with a dock DOCK pixels
# high at the top (0: none), at Qt scale SCALE. Checks the frame against the
# available area, and the scrolling against the design: EXPECT is "fits" (no
# scrolling, the frame measures 835x749, centred), "beside" (a screen too
# short for the design but wide enough: the window is wider, the date panel
# beside the other controls, nothing scrolls) or "scrolls".
check_screen() {
  local size=$1 dock_height=$2 scale=$3 expect=$4
  case_name="$size dock=$dock_height scale=$scale"
  local DISPLAY_NUMBER=
  (
    SCREEN_SIZE=$size source "$here/tools/screens/desktop.sh"
    if ((dock_height > 0)); then
      "$dock" "$dock_height" &
      desktop_pids+=($!)
      # The window manager's answer to the dock: the available area without
      # its band. A program started before it would be placed in the band.
      area_without_dock() { xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= 0, $dock_height,"; }
      wait_until area_without_dock ||
        { echo "FAIL [$case_name] the window manager did not make room for the dock"; exit 1; }
    fi
    screen_w=${size%x*} screen_h=${size#*x}
    area_x=0 area_y=$dock_height area_w=$screen_w area_h=$((screen_h - dock_height))

    start_framed LC_ALL=fr_FR.UTF-8 QT_SCALE_FACTOR="$scale"
    # The program sizes and places its frame once it is framed: its answer is
    # the design's outer size, scaled, cut to the available area, inside it
    # (and centred when it fits); wider on a screen too short for it, so that
    # the date panel goes beside the other controls. Looked for until it
    # comes; checked after.
    local want_w want_h design_w=835
    [[ "$expect" == beside ]] && design_w=1187
    want_w=$(awk -v s="$scale" -v a="$area_w" -v d="$design_w" 'BEGIN {w = int(d * s); print (w < a ? w : a)}')
    want_h=$(awk -v s="$scale" -v a="$area_h" 'BEGIN {h = int(749 * s); print (h < a ? h : a)}')
    local centred=anywhere
    [[ "$expect" == fits ]] && centred=centred
    wait_until frame_fits "$want_w" "$want_h" "$area_x" "$area_y" "$area_w" "$area_h" "$centred" ||
      true
    measure
    echo "[$case_name] area ${area_w}x${area_h}+${area_x}+${area_y}: frame ${fw}x${fh}+${fx}+${fy}, client ${cw}x${ch}"
    status=0
    if ((fx < area_x || fy < area_y || fx + fw > area_x + area_w || fy + fh > area_y + area_h)); then
      echo "FAIL [$case_name] the frame leaves the available area"
      status=1
    fi

    # The client area, scrolled down as far as it goes by the wheel over its
    # right edge (its margin, or its scroll bar), beside the controls, which
    # follow the sheet's width.
    wide=$(awk -v s="$scale" 'BEGIN {printf "%d", 200 * s}')
    before=$(lowest_aqua_row "$window" "$out/before.png" "$wide")
    xdotool mousemove --window "$window" $((cw - 4)) $((ch / 2))
    for _ in $(seq 12); do xdotool click 5; done
    # Scrolled: looked for until the last panel shows whole. Not scrolled:
    # the window drawn and still.
    last_panel_whole() {
      after=$(lowest_aqua_row "$window" "$out/after.png" "$wide")
      ((after >= 0 && after < ch - 1 - 4 * ${scale%.*}))
    }
    if [[ "$expect" != scrolls ]]; then
      wait_for_still_picture "$window" || true
      last_panel_whole || true
    else
      wait_until last_panel_whole || true
    fi
    # The controls beside the sheet: a scroll moves them; the sheet's caret,
    # which blinks as the focus starts there, is left out.
    controls_x=$(awk -v s="$scale" 'BEGIN {printf "%d", 410 * s}')
    controls="$((cw - controls_x))x${ch}+${controls_x}+0"
    moved=$(compare -metric AE "$out/before.png[$controls]" "$out/after.png[$controls]" null: 2>&1 ||
      true)
    import -window root "$out/small-screens-${size}-dock${dock_height}-scale${scale}.png"
    echo "[$case_name] Easter panel's lowest row $before, after the wheel $after (client $ch high); $moved pixels moved"
    # Whole once scrolled: its bottom and the margin below it are on screen.
    if ((after < 0 || after >= ch - 1 - 4 * ${scale%.*})); then
      echo "FAIL [$case_name] the last panel cannot be scrolled into view"
      status=1
    fi
    if [[ "$expect" == fits ]]; then
      [[ "${fw}x${fh}" == 835x749 ]] || { echo "FAIL [$case_name] frame ${fw}x${fh}"; status=1; }
      local dx=$((2 * fx + fw - 2 * area_x - area_w)) dy=$((2 * fy + fh - 2 * area_y - area_h))
      ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2)) || { echo "FAIL [$case_name] not centred"; status=1; }
      [[ "$moved" == 0 ]] || { echo "FAIL [$case_name] the client area scrolls"; status=1; }
    elif [[ "$expect" == beside ]]; then
      ((fw > 835)) || { echo "FAIL [$case_name] frame ${fw}x${fh}: not widened"; status=1; }
      ((before >= 0 && before < ch - 1)) || { echo "FAIL [$case_name] the Easter panel is not in view"; status=1; }
      [[ "$moved" == 0 ]] || { echo "FAIL [$case_name] the client area scrolls"; status=1; }
    elif ((before >= 0 && before < ch - 1 - 4 * ${scale%.*})); then
      echo "FAIL [$case_name] the design fits this screen: nothing to scroll"
      status=1
    fi
    kill "$app"
    wait "$app" 2>/dev/null || true
    exit $status
  ) || failures=$((failures + 1))
}

# Resized and moved by the user as soon as it shows: the window stays so.
check_user_wins() {
  case_name="user's size and place"
  local DISPLAY_NUMBER=
  (
    SCREEN_SIZE=1280x1024 source "$here/tools/screens/desktop.sh"
    # The user takes hold of the window once it is framed and shown at the
    # program's size and place, as a hand does after the eye.
    start_framed LC_ALL=fr_FR.UTF-8
    wait_until frame_fits 835 749 0 0 1280 1024 centred || { echo "FAIL [$case_name] not shown at its size and place: ${fw}x${fh}+$fx+$fy"; exit 1; }
    xdotool windowsize "$window" 600 450
    frame=$(xwininfo -id "$window" -tree | awk '/Parent window id/ {print $4}')
    xdotool windowmove "$frame" 40 50
    # The window manager's answer: the size and place the user asked for.
    users() { measure && [[ "${cw}x${ch} $fx,$fy" == "600x450 40,50" ]]; }
    wait_until users || true
    # Not a wait: a keeper that took sizes back in the first seconds after
    # the framing would do it within this look.
    sleep 3
    measure
    echo "[$case_name] 3 s later: client ${cw}x${ch}, frame at $fx,$fy"
    status=0
    [[ "${cw}x${ch}" == 600x450 ]] || { echo "FAIL [$case_name] the size was taken back"; status=1; }
    [[ "$fx,$fy" == 40,50 ]] || { echo "FAIL [$case_name] the place was taken back"; status=1; }
    import -window root "$out/small-screens-user-resized.png"
    kill "$app"
    wait "$app" 2>/dev/null || true
    exit $status
  ) || failures=$((failures + 1))
}

# Ended and started again, the window comes back with the frame it had: on
# a screen where it fills the height, the title bar stays on the screen.
check_place_kept() {
  case_name="place kept on $1"
  local DISPLAY_NUMBER=
  (
    SCREEN_SIZE=$1 source "$here/tools/screens/desktop.sh"
    start_framed LC_ALL=fr_FR.UTF-8
    # The first start's frame, once the program has placed it.
    still() { measure && local was="$fx $fy $fw $fh" && measure && [[ "$was" == "$fx $fy $fw $fh" ]]; }
    wait_until still || true
    first="$fx,$fy ${fw}x$fh"
    xdotool windowactivate --sync "$window" key ctrl+q
    wait_for_end "$app" || { echo "FAIL [$case_name] Ctrl+Q did not end the program"; exit 1; }
    start_framed LC_ALL=fr_FR.UTF-8
    again() { measure && [[ "$fx,$fy ${fw}x$fh" == "$first" ]]; }
    status=0
    wait_until again || { echo "FAIL [$case_name] first at $first, then at $fx,$fy ${fw}x$fh"; status=1; }
    echo "[$case_name] frame at $first, then at $fx,$fy ${fw}x$fh"
    kill "$app"
    wait "$app" 2>/dev/null || true
    exit $status
  ) || failures=$((failures + 1))
}

check_screen 1280x1024 0 1 fits
check_screen 1366x768 0 1 fits
check_screen 1280x720 0 1 beside
check_screen 1366x768 40 1 beside
check_screen 1280x720 40 1 beside
check_screen 1920x1080 0 2 scrolls
check_user_wins
check_place_kept 1280x1024
check_place_kept 1280x720
echo "screenshots: $out/small-screens-*.png"
((failures == 0)) || { echo "$failures case(s) failed"; exit 1; }
