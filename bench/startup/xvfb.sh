# Sourced by the start-up scripts: an X server without a window manager, of
# $screen_size (default 1280x1024). On $display when it is set, started unless
# one already runs there; otherwise on a display the system says is free
# (Xvfb -displayfd), then named in $display. Its pid in $xvfb_pid, for the
# script's own clean-up.
xvfb_pid=
if [ -z "${display:-}" ]; then
  told=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${screen_size:-1280x1024}x24" -nolisten tcp 3>"$told" >/dev/null 2>&1 &
  xvfb_pid=$!
  until grep -qx '[0-9][0-9]*' "$told" || ! kill -0 "$xvfb_pid" 2>/dev/null; do sleep 0.05; done
  display=":$(tr -d ' \n' <"$told")"
  rm -f "$told"
elif ! [ -S "/tmp/.X11-unix/X${display#:}" ]; then
  Xvfb "$display" -screen 0 "${screen_size:-1280x1024}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
  done
fi
