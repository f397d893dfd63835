# shellcheck shell=bash disable=SC2154  # work and patience are the caller's
# Sourced by the scripts that run a program as a person uses it: an X server
# on a display nobody else uses (it names the display itself) with a window
# manager. The caller has $work, the pids array, $patience and fail().
#
#   start_x_session WIDTHxHEIGHT
#
# Exports DISPLAY; exits 77 (skipped) when Xvfb cannot start.
start_x_session() {
  mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "${1}x24" 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  local display=
  read -r -t 20 display <"$work/displayfd" || true
  [ -n "$display" ] || { echo "SKIP: Xvfb cannot start: $(tail -3 "$work/xvfb.log")"; exit 77; }
  export DISPLAY=":$display"

  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  local i
  for ((i = 0; ; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    ((i < patience)) || fail "openbox does not manage the display"
    sleep 0.1
  done
}
