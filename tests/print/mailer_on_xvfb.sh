#!/usr/bin/env bash
# The printer mailer started as the user's logon starts it, on an X server
# of its own with a window manager: its splash shows (a picture of the
# screen goes into the pictures folder) and goes after 5 s; a second start
# ends at once and leaves one mailer; with ZT_NOSPLASH no window shows.
#
#   mailer_on_xvfb.sh ZTPRNWND PICTURES_DIR
#
# Exit status 0 when every step passed, 77 (skipped) when no X server can
# start, 1 on the first failure. Every wait is bounded.
set -euo pipefail
mailer=$1
pictures=$2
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
mkdir -p "$pictures" "$work/run" "$work/tmp" "$work/lib"
chmod 700 "$work/run"
export ZT_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" ZT_MAPI_LIBDIR="$work/lib" ZT_REGISTRY_DIR="$work/registry"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY ZT_NOSPLASH
export ASAN_OPTIONS=detect_leaks=0

# shellcheck source=SCRIPTDIR/../platform/ui/x_session.sh
source "$(dirname "$0")/../platform/ui/x_session.sh"
start_x_session 1024x768

visible() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }

"$mailer" >"$work/first.log" 2>&1 &
first=$!
pids+=("$first")
for ((i = 0; ; i++)); do
  [ "$(visible "$first")" -gt 0 ] && break
  kill -0 "$first" 2>/dev/null || fail "the mailer ended: $(tail -5 "$work/first.log")"
  ((i < patience)) || fail "no splash within $((patience / 10)) s"
  sleep 0.1
done
import -window root "$pictures/01-splash.png" || fail "no picture of the splash"

# A second start on this display ends at once with 0.
"$mailer" >"$work/second.log" 2>&1 || fail "the second mailer ended with $?"
kill -0 "$first" 2>/dev/null || fail "the first mailer went"

# The splash goes by itself.
for ((i = 0; ; i++)); do
  [ "$(visible "$first")" -eq 0 ] && break
  ((i < patience)) || fail "the splash stays"
  sleep 0.1
done
import -window root "$pictures/02-after-splash.png" || fail "no picture after the splash"
kill "$first"
wait "$first" 2>/dev/null || true

# Without a splash: the mailer runs and shows nothing.
ZT_NOSPLASH=1 "$mailer" >"$work/quiet.log" 2>&1 &
quiet=$!
pids+=("$quiet")
for ((i = 0; i < 20; i++)); do
  kill -0 "$quiet" 2>/dev/null || fail "the quiet mailer ended: $(tail -5 "$work/quiet.log")"
  [ "$(visible "$quiet")" -eq 0 ] || fail "a window shows with ZT_NOSPLASH"
  sleep 0.1
done
import -window root "$pictures/03-no-splash.png" || fail "no picture without the splash"
echo "passed"
