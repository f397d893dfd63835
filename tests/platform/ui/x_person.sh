# shellcheck shell=bash disable=SC2154  # the caller's variables
# Sourced by the scripts that drive a program as a person does: the run's
# folder, tools and end, the program installed for a new user, pictures of
# the screen, the program's windows and boxes waited for by name, keys
# typed. The caller sets $program_name, $pictures and $patience first, and
# $program_pid when it starts the program, whose output goes to
# $work/$program_name.log. Every wait is bounded by the patience.

fail() {
  echo "FAIL: $*" >&2
  [ -n "${step:-}" ] && echo "--- after picture $step" >&2
  [ -n "${DISPLAY:-}" ] && screen_now >&2
  local log="${work:-/nonexistent}/$program_name.log"
  [ -s "$log" ] && { echo "--- the program said:" >&2; tail -20 "$log" >&2; }
  exit 1
}
# The windows on the screen, the active one marked, for a failure's report.
screen_now() {
  local w active
  active=$(xdotool getactivewindow 2>/dev/null || true)
  echo "--- windows shown:"
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
    echo "$([ "$w" = "$active" ] && echo '*' || echo ' ') $w $(xdotool getwindowname "$w" 2>/dev/null || true)"
  done
}

# The tools checked (77, skipped, without Xvfb), $work with the pids that
# end with the script, an empty pictures folder.
start_person_run() {
  local tool
  for tool in Xvfb openbox xdotool import xprop; do
    command -v "$tool" >/dev/null || {
      [ "$tool" = Xvfb ] && { echo "SKIP: Xvfb is not installed"; exit 77; }
      fail "$tool is not installed (scripts/setup installs it)"
    }
  done
  work=$(mktemp -d)
  pids=()
  trap stop_person_run EXIT
  rm -rf "$pictures"
  mkdir -p "$pictures"
  step=0
}
stop_person_run() {
  local i pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}

# The build installed into a prefix of the run's own, $program naming the
# program there, for a user with a fresh home and nothing remembered.
install_for_new_user() {
  cmake --install "$1" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install"; }
  program="$work/prefix/bin/$program_name"
  mkdir -p "$work/home" "$work/run"
  chmod 700 "$work/run"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
  export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  # The program's own leak report would only repeat the toolkit's.
  export ASAN_OPTIONS=detect_leaks=0
}

# Starts the installed program against the test server of the program
# offset $offset, its output in its log.
start() {
  ZENTRARPCOFFSET=$offset "$program" </dev/null >"$work/$program_name.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
}
# zt-testserver ($1) serving its demo installation on 127.0.0.1 at an
# offset of this run's own (moved on by $2), which is in $offset once it
# serves; further arguments go to the server.
start_demo_server() {
  local i
  offset=$(( (1 << 20) + 64 * ($$ % 4096) + ${2:-0} ))
  "$1" --host 127.0.0.1 --offset "$offset" --demo "${@:3}" >"$work/server.log" 2>&1 &
  pids+=($!)
  for ((i = 0; ; i++)); do
    grep -q serving "$work/server.log" && return
    ((i < patience)) || fail "zt-testserver does not serve: $(cat "$work/server.log")"
    sleep 0.1
  done
}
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
# Waits until the window is no longer on the screen; $3, when given, is a
# patience of its own for work that takes long on a loaded machine.
gone() {
  local i
  for ((i = 0; ; i++)); do
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
    ((i < ${3:-$patience})) || fail "window $1 ($2) stays"
    sleep 0.1
  done
}
# Focuses window $1 and presses key $2 until the window leaves the screen
# ($3 names it). A key can reach a window just mapped before the toolkit
# takes it as its own; the key is pressed again only after a long wait, so
# a window slow to close is not hit twice.
key_until_gone() {
  local i
  for ((i = 0; ; i++)); do
    if ((i % 50 == 0)); then
      focus "$1"
      xdotool key "$2"
    fi
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
    ((i < patience)) || fail "window $1 ($3) stays after $2"
    sleep 0.1
  done
}
# A visible window whose name does not match: a message box.
other_window() {
  local w name i
  for ((i = 0; ; i++)); do
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
      name=$(xdotool getwindowname "$w" 2>/dev/null || true)
      [[ "$name" =~ $1 ]] && continue
      is_menu "$w" || { echo "$w"; return; }
    done
    kill -0 "$program_pid" 2>/dev/null || fail "$program_name ended while waiting for a box"
    ((i < patience)) || fail "no box within $((patience / 10)) s"
    sleep 0.1
  done
}
# Whether window $1 is a menu or a tip: one the window manager does not frame.
is_menu() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }
# How many of the program's menus are on the screen: its windows that the
# window manager does not frame (the toolkit marks a menu's window type
# inconsistently, so that cannot tell).
menus_shown() {
  local w n=0
  for w in $(xdotool search --onlyvisible --pid "$program_pid" --class . 2>/dev/null || true); do
    is_menu "$w" && n=$((n + 1))
  done
  echo "$n"
}
# Waits until at least $1 of the program's menus show (with "none", until
# none shows): a loaded machine can take longer than any fixed pause.
menus_at_least() {
  local i n
  for ((i = 0; ; i++)); do
    n=$(menus_shown)
    if [ "$1" = none ]; then ((n == 0)) && return; else ((n >= $1)) && return; fi
    kill -0 "$program_pid" 2>/dev/null || fail "$program_name ended while waiting for a menu"
    ((i < patience)) || fail "menus shown: $n, not $1, after $((patience / 10)) s"
    sleep 0.1
  done
}
# The key that opens a menu (alt+f), then the keys typed into it once it
# shows. A key typed while the window manager is still handing the window
# the keyboard is lost, so the key is typed again when no menu shows for a
# long while.
open_menu() {
  local i
  menus_at_least none
  for ((i = 0; ; i++)); do
    ((i % 50 == 0)) && xdotool key "$1"
    (($(menus_shown) >= 1)) && break
    kill -0 "$program_pid" 2>/dev/null || fail "$program_name ended while waiting for a menu"
    ((i < patience)) || fail "no menu after $1 within $((patience / 10)) s"
    sleep 0.1
  done
  shift
  (($# == 0)) || xdotool key "$@"
}
# Keys typed into the submenu just opened, once it shows.
in_submenu() {
  menus_at_least 2
  xdotool key "$@"
}
focus() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"; }
# Whether window $1 stands above window $2 in the window manager's stacking.
stands_above() {
  local stack ids i upper=-1 lower=-1
  stack=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*#//; s/,/ /g')
  read -r -a ids <<<"$stack"
  for i in "${!ids[@]}"; do
    ((ids[i] == $1)) && upper=$i
    ((ids[i] == $2)) && lower=$i
  done
  ((upper >= 0 && lower >= 0 && upper > lower))
}
# How many colours the window's picture shows now: one for an unpainted one.
colours_of() {
  import -window "$1" "$work/colours.png" 2>/dev/null && identify -format %k "$work/colours.png"
}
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
# What the window manager lets a person do with window $1, a word a line
# (MOVE, RESIZE, MINIMIZE, MAXIMIZE_HORZ, CLOSE, ...).
allowed_actions() {
  xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | sed 's/^[^=]*= *//; s/_NET_WM_ACTION_//g; s/, */\n/g'
}
# Fails unless window $1 ($2) can be closed but not resized or maximized
# and asks for neither a minimize nor a maximize box (this window manager
# keeps minimizing whatever a window asks).
fixed_frame() {
  local actions extra decorations
  actions=$(allowed_actions "$1")
  grep -qx CLOSE <<<"$actions" || fail "$2 cannot be closed by its frame: $(echo "$actions")"
  extra=$(grep -xE 'RESIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT' <<<"$actions" || true)
  [ -z "$extra" ] || fail "$2 allows $(echo "$extra")"
  # flags, functions, decorations: the minimize and maximize boxes are 0x20 and 0x40
  decorations=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= *[^,]*, *[^,]*, *\([^,]*\),.*/\1/p')
  [ -n "$decorations" ] || fail "$2 tells the window manager nothing of its frame"
  ((!(decorations & 0x60))) || fail "$2 asks for minimize or maximize boxes ($decorations)"
}
# Fails unless window $1 ($3) stands over the middle of window $2 (its
# centre within the middle half of the owner's), wholly on the screen. The
# frame's height is guessed before the box maps, so the centres need not meet.
centred_over() {
  local bX bY bWIDTH bHEIGHT oX oY oWIDTH oHEIGHT dx dy screen_w screen_h
  eval "$(xdotool getwindowgeometry --shell "$1" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/b\1=/p')"
  eval "$(xdotool getwindowgeometry --shell "$2" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/o\1=/p')"
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
  dx=$((bX + bWIDTH / 2 - oX - oWIDTH / 2))
  dy=$((bY + bHEIGHT / 2 - oY - oHEIGHT / 2))
  ((dx * 4 <= oWIDTH && -dx * 4 <= oWIDTH && dy * 4 <= oHEIGHT && -dy * 4 <= oHEIGHT)) || fail "$3 at ${bX},${bY} ${bWIDTH}x${bHEIGHT} is not centred on its owner at ${oX},${oY} ${oWIDTH}x${oHEIGHT}"
  ((bX >= 0 && bY >= 0 && bX + bWIDTH <= screen_w && bY + bHEIGHT <= screen_h)) || fail "$3 is off the screen"
}
