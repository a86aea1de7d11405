#!/usr/bin/env bash
# Sourced by the desktop scripts and tests: each step waits for the event it
# needs (a window mapped, focused or gone, a property set, a picture drawn, a
# file written, a process ended), looked for again and again up to a
# deadline, never for a fixed time. A loaded machine only makes a step
# longer; $WAIT_SECONDS (default 60) is how long a step may take before it
# counts as failed.
# Needs xdotool, x11-utils and imagemagick.

: "${WAIT_SECONDS:=60}"

# Runs the command given until it succeeds: 0 then, 1 once $WAIT_SECONDS
# have passed. Commands that print only when they succeed print through it.
wait_until() {
  local deadline=$((SECONDS + WAIT_SECONDS))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# The first window on screen whose name matches $1; fails when there is none.
shown_window() {
  local id
  id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
  [[ -n "$id" ]] && echo "$id"
}

# Waits until a window whose name matches $1 is mapped; prints its id.
wait_for_window() { wait_until shown_window "$1"; }

no_window() { ! shown_window "$1" >/dev/null; }
# Waits until no window whose name matches $1 is on screen.
wait_for_no_window() { wait_until no_window "$1"; }

has_focus() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }
# Waits until the window $1 has the keyboard's focus, as the window manager
# gives it: keys typed from then on go to it.
wait_for_focus() { wait_until has_focus "$1"; }

framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '; }
# Waits until the window manager has framed the window $1.
wait_for_frame() { wait_until framed "$1"; }

ended() { ! kill -0 "$1" 2>/dev/null; }
# Waits until the process $1 has ended.
wait_for_end() { wait_until ended "$1"; }

# Waits until the file $1 exists and holds the text $2.
wait_for_text() { wait_until grep -qs -- "$2" "$1"; }

# The windows of the process $1 on screen, one id a line: its popups (a
# drop-down, a menu) included.
shown_windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | sort; }

new_window_of() {
  local id
  id=$(comm -13 <(echo "$2") <(shown_windows_of "$1") | head -1)
  [[ -n "$id" ]] && echo "$id"
}
# Waits until the process $1 shows a window that is not among $2 (the list
# shown_windows_of gave before): a popup or a dialog opened. Prints its id.
wait_for_new_window() { wait_until new_window_of "$1" "$2"; }

unmapped() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
# Waits until the window $1 is no longer on screen.
wait_for_unmap() { wait_until unmapped "$1"; }

# Pictures taken to see a change, kept until the desktop stops.
pictures="${TMPDIR:-/tmp}/dodurada-pictures-$$"
# A sheet's caret blinks: pictures that differ in fewer pixels than this show
# no change.
: "${PICTURE_NOISE:=120}"

# Takes a picture of what the window $1 shows, in the part $2 (a geometry
# WxH+X+Y; the whole window when empty), and prints its file. Fails when the
# window shows one colour or none: not drawn yet.
picture_of() {
  local id=$1 part=${2:-} picture
  mkdir -p "$pictures"
  picture=$(mktemp -p "$pictures" --suffix=.ppm)
  if import -window "$id" ${part:+-crop "$part"} +repage "$picture" 2>/dev/null &&
    (($(identify -format '%k' "$picture" 2>/dev/null || echo 0) > 1)); then
    echo "$picture"
  else
    rm -f "$picture"
    return 1
  fi
}

# Succeeds when the pictures $1 and $2 differ in more pixels than the noise.
pictures_differ() {
  local pixels
  pixels=$(compare -metric AE "$1" "$2" null: 2>&1 >/dev/null || true)
  [[ "$pixels" =~ ^[0-9]+$ ]] || return 0  # another size: another picture
  ((pixels > PICTURE_NOISE))
}

picture_differs() {
  local now status=1
  now=$(picture_of "$1" "$3") || return 1
  pictures_differ "$2" "$now" && status=0
  rm -f "$now"
  return $status
}
# Waits until the window $1 shows, in the part $3, something else than the
# picture $2 (taken by picture_of before the input that changes it).
wait_for_new_picture() { wait_until picture_differs "$1" "$2" "${3:-}"; }

picture_holds() {
  local first second status=1
  first=$(picture_of "$1" "${2:-}") || return 1
  if second=$(picture_of "$1" "${2:-}"); then
    pictures_differ "$first" "$second" || status=0
  fi
  rm -f "$first" "$second"
  return $status
}
# Waits until the window $1 is drawn and shows the same picture twice in a
# row, in the part $2: a paint finished. Only after an event that says the
# program has taken the input (a window mapped, a file written, a picture
# changed): a program still busy with the input draws nothing meanwhile.
wait_for_still_picture() { wait_until picture_holds "$1" "${2:-}"; }

# Runs the command given after the window $1 and a part $2 of it ("" for the
# whole window), then waits until that part shows the outcome, drawn.
run_and_see() {
  local id=$1 part=$2 before
  shift 2
  before=$(picture_of "$id" "$part") || return 1
  "$@"
  wait_for_new_picture "$id" "$before" "$part" && wait_for_still_picture "$id" "$part"
}

new_focus_of() {
  local pid=$1 focus other
  shift
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  for other in "$@"; do [[ "$focus" != "$other" ]] || return 1; done
  shown_windows_of "$pid" | grep -qx "$focus" && echo "$focus"
}
# Waits until a window of the process $1 other than those given next has the
# keyboard's focus (a dialog opened over them); prints its id.
wait_for_new_focus() { wait_until new_focus_of "$@"; }
