# shellcheck shell=bash disable=SC2154  # the caller's variables
# Sourced by the scripts that drive a program as a person does, after
# x_session.sh: pictures of the screen, the program's windows and boxes
# waited for by name, keys typed. The caller has $work, $pictures, $step,
# $patience and fail(), and sets $program_name and $program_pid when it
# starts the program. Every wait is bounded by the patience.

# A picture of the screen, numbered by the step.
picture() {
  step=$((step + 1))
  import -window root "$pictures/$(printf %02d "$step")-$1.png" || fail "no picture of $1"
}
# Fails when the program has ended.
alive() {
  kill -0 "$program_pid" 2>/dev/null || {
    local code=0
    wait "$program_pid" || code=$?
    fail "$program_name ended (status $code) after: $1"
  }
}
# The visible window whose name matches, once it shows.
window() {
  local found i
  for ((i = 0; ; i++)); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$found" ] && { echo "$found"; return; }
    kill -0 "$program_pid" 2>/dev/null || fail "$program_name ended while waiting for \"$1\""
    ((i < patience)) || fail "no window \"$1\" within $((patience / 10)) s"
    sleep 0.1
  done
}
# Waits until the window is no longer on the screen.
gone() {
  local i
  for ((i = 0; ; i++)); do
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
    ((i < patience)) || fail "window $1 ($2) stays"
    sleep 0.1
  done
}
# A visible window whose name does not match: a message box.
other_window() {
  local w name i
  for ((i = 0; ; i++)); do
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
      name=$(xdotool getwindowname "$w" 2>/dev/null || true)
      [[ "$name" =~ $1 ]] || { echo "$w"; return; }
    done
    kill -0 "$program_pid" 2>/dev/null || fail "$program_name ended while waiting for a box"
    ((i < patience)) || fail "no box within $((patience / 10)) s"
    sleep 0.1
  done
}
focus() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"; }
type_text() { xdotool type --delay 15 "$1"; }
# The program ends by itself with the status.
ended_with() {
  local i code=0
  for ((i = 0; ; i++)); do
    kill -0 "$program_pid" 2>/dev/null || break
    ((i < patience)) || fail "$program_name does not end after: $2"
    sleep 0.1
  done
  wait "$program_pid" || code=$?
  [ "$code" -eq "$1" ] || fail "$program_name exit status $code, not $1, after: $2"
}
