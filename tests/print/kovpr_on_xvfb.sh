#!/usr/bin/env bash
# The printer dialog as a person meets it: the printer mailer started as the
# user's logon starts it, on an X server of its own with a window manager,
# the printer dialog library and its catalog beside it, zentra.ini naming
# zt-testserver's demo installation. A printed page handed to the mailer
# shows the send dialog with the "common" telebook; the person clicks an
# entry, presses Enter, answers the question with Enter, and the page goes
# out: the file is deleted and no window is left. A picture of the screen
# per step goes into the pictures folder.
#
#   kovpr_on_xvfb.sh ZTPRNWND KOVPR KOVPR_CATALOG ZT_TESTSERVER CLIENT PICTURES_DIR
#
# Exit status 0 when every step passed, 77 (skipped) when no X server can
# start, 1 on the first failure. Every wait is bounded.
set -euo pipefail
mailer=$1
library=$2
catalog=$3
test_server=$4
client=$5
pictures=$6
patience=${ZT_XVFB_PATIENCE:-300}

# shellcheck source=SCRIPTDIR/../platform/ui/x_person.sh
source "$(dirname "$0")/../platform/ui/x_person.sh"
program_name=ztprnwnd
start_person_run
mkdir -p "$work/run" "$work/tmp" "$work/lib" "$work/windows"
chmod 700 "$work/run"
# The installation's library folder: the mailer finds the library there.
ln -s "$library" "$work/lib/kovpr.so"
ln -s "$catalog" "$work/lib/kovpr.apd"
export ZT_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" ZT_MAPI_LIBDIR="$work/lib" ZT_REGISTRY_DIR="$work/registry"
export ZT_WINDIR="$work/windows" ZT_NOSPLASH=1
unset QT_QPA_PLATFORM WAYLAND_DISPLAY ALPHA
export ASAN_OPTIONS=detect_leaks=0

# shellcheck source=SCRIPTDIR/../platform/ui/x_session.sh
source "$(dirname "$0")/../platform/ui/x_session.sh"
start_x_session 1024x768

start_demo_server "$test_server" 32
export ZENTRARPCOFFSET=$offset
printf '[zentra]\nhost=127.0.0.1\nuser=anna\npwd=pw\n' >"$work/windows/zentra.ini"
chmod 600 "$work/windows/zentra.ini"

"$mailer" >"$work/$program_name.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

printed=
for ((i = 0; ; i++)); do
  printed=$("$client" ztmapi1.tif "Quarterly report" 2>/dev/null) && break
  alive "its start"
  ((i < patience)) || fail "the mailer's pipe does not answer"
  sleep 0.1
done

dialog=$(window "^Send Fax$")
sleep 0.5  # the window manager's frame and the first paint
picture send-dialog
focus "$dialog"
# The second entry of "common": Stadtwerke. Rows start below the list's
# header, at 102 dialog units from the top of the dialog.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" 60 $((HEIGHT * 102 / 270 + 37)) click 1
sleep 0.3
picture entry-picked
# OK, the default button.
xdotool mousemove --window "$dialog" $((WIDTH * 283 / 330)) $((HEIGHT * 14 / 270)) click 1

question=$(window "^Quarterly report$")
sleep 0.5
picture question
focus "$question"
xdotool key Return
gone "$question" question
gone "$dialog" "send dialog"

for ((i = 0; ; i++)); do
  [ -e "$printed" ] || break
  ((i < patience)) || fail "the printed file stays"
  sleep 0.1
done
sleep 0.3
[ -z "$(xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do
  n=$(xdotool getwindowname "$w" 2>/dev/null || true); [ -n "$n" ] && [ "$n" != openbox ] && echo "$n"; done)" ] ||
  { picture left; fail "a window is left (an error box?)"; }
picture sent
alive "the send"
echo "passed"
