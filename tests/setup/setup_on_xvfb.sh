#!/usr/bin/env bash
# The connector setup started from its media as a person starts it, on an X
# server of its own with a window manager: the options dialog (English,
# through the server, connector and printer, by their access keys), the
# server dialog typed into, the progress, and the result box; a picture of
# the screen goes into the pictures folder at each step. The machine is a
# stand-in in a folder of its own, with a spooler service and a printer
# mailer stand-in.
#
#   setup_on_xvfb.sh MEDIA MAILER_STANDIN RUNDLL32 PICTURES_DIR
#
# Exit status 0 when every step passed, 77 (skipped) when no X server can
# start, 1 on the first failure. Every wait is bounded.
set -euo pipefail
media=$1
standin=$2
rundll32=$3
pictures=$4
patience=${ZT_XVFB_PATIENCE:-300}

fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in Xvfb openbox xdotool import xprop; do
  command -v "$tool" >/dev/null || {
    [ "$tool" = Xvfb ] && { echo "SKIP: Xvfb is not installed"; exit 77; }
    fail "$tool is not installed (scripts/setup installs it)"
  }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
rm -rf "$pictures"
mkdir -p "$pictures" "$work/run" "$work/tmp" "$work/windows/system32" "$work/registry" "$work/spool"
chmod 700 "$work/run"
export ZT_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" ZT_WINDIR="$work/windows" \
  ZT_MAPI_LIBDIR="$work/windows/system32" ZT_REGISTRY_DIR="$work/registry" ZT_SPOOL_DIR="$work/spool" \
  ZT_TEST_MAILER_LOG="$work/mailer.log" ZT_WINVER="NT 5.1"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export ASAN_OPTIONS=detect_leaks=0

cp -r "$media" "$work/media"
cp "$standin" "$work/media/ztprnwnd.exe"
cp "$rundll32" "$work/windows/system32/rundll32.exe"
"$standin" --register || fail "the spooler service cannot be entered"

# shellcheck source=SCRIPTDIR/../platform/ui/x_session.sh
source "$(dirname "$0")/../platform/ui/x_session.sh"
start_x_session 1024x768

caption="MORVELIN MAPI connector install 5.9.1.4"
# Waits for a window of the setup whose title is $1 and activates it.
await_window() {
  local i id
  for ((i = 0; ; i++)); do
    id=$(xdotool search --onlyvisible --pid "$setup" --name "^$1\$" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && break
    kill -0 "$setup" 2>/dev/null || fail "the setup ended before \"$1\": $(tail -5 "$work/setup.log")"
    ((i < patience)) || fail "no window \"$1\" within $((patience / 10)) s"
    sleep 0.1
  done
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  echo "$id"
}
# Waits until the window $1 is gone.
await_gone() {
  local i
  for ((i = 0; ; i++)); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || break
    xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || break
    ((i < patience)) || fail "window $1 stays"
    sleep 0.1
  done
}

system="$work/windows/system32"
"$work/media/setup.exe" >"$work/setup.log" 2>&1 &
setup=$!
pids+=("$setup")

options=$(await_window "$caption")
import -window root "$pictures/01-options.png" || fail "no picture of the options"
xdotool key alt+e alt+m alt+c
import -window root "$pictures/02-options-chosen.png" || fail "no picture of the choice"
xdotool key Return
await_gone "$options"

server=$(await_window "$caption")
xdotool type --delay 20 "faxhost"
xdotool key Tab
xdotool type --delay 20 "meier"
import -window root "$pictures/03-server.png" || fail "no picture of the server dialog"
xdotool key Return
await_gone "$server"

# The progress shows the steps; once the printer mailer has started the
# result box follows it.
progress=$(await_window "$caption")
import -window root "$pictures/04-progress.png" || fail "no picture of the progress"
for ((i = 0; ; i++)); do
  grep -q "ztprnwnd.exe | $system | leader" "$work/mailer.log" 2>/dev/null && break
  kill -0 "$setup" 2>/dev/null || fail "the setup ended early: $(tail -5 "$work/setup.log")"
  ((i < patience)) || fail "the printer mailer was not started: $(cat "$work/mailer.log" 2>/dev/null)"
  sleep 0.1
done
await_gone "$progress"
result=$(await_window "$caption")
import -window root "$pictures/05-result.png" || fail "no picture of the result"
xdotool key Return
code=0
wait "$setup" || code=$?
[ "$code" -eq 1 ] || fail "the setup ended with $code, not 1: $(tail -5 "$work/setup.log")"

for file in ztprnwnd.exe ztmapi32.dll kovpr.dll ztmspl32.dll ztprlib.dll ztprshtl.exe rmztmapi.exe ztmapi32.apd kovpr.apd; do
  [ -f "$system/$file" ] || fail "$file was not installed"
done
grep -q '^Host=faxhost$' "$work/windows/zentra.ini" || fail "no Host in zentra.ini"
grep -q '^User=meier$' "$work/windows/zentra.ini" || fail "no User in zentra.ini"
# Without a mail client's component the service goes beside the system's MAPI.
grep -q '^ZENTRA=MORVELIN MAPI connector$' "$system/mapisvc.inf" || fail "no service in mapisvc.inf"
echo "the setup installed as a person chose"
