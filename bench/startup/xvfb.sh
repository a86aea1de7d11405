# Sourced by the start-up scripts: an X server without a window manager on
# $display, of $screen_size (default 1280x1024), started unless one already
# runs there; its pid in $xvfb_pid, for the script's own clean-up.
xvfb_pid=
if ! [ -S "/tmp/.X11-unix/X${display#:}" ]; then
  Xvfb "$display" -screen 0 "${screen_size:-1280x1024}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
  done
fi
