#!/usr/bin/env bash
# The driver job library as a person meets it when printing to the fax
# printer: the stand-in driver loads it on an X server with a window
# manager, against zt-testserver's demo installation; the library shows its
# box about the missing language library and its login dialog, and the
# person types the password; the stand-in prints a page and sends it to
# the merge receiver. A picture of the screen after each step.
#
#   drive_on_xvfb.sh STAND_IN LIBRARY TEST_SERVER PICTURES_DIR
#
# Exit status 0 when every step passed, 77 (skipped) when no X server can
# start, 1 on the first failure. Every wait is bounded.
set -euo pipefail
stand_in=$1
library=$2
test_server=$3
pictures=$4

patience=${ZT_XVFB_PATIENCE:-300}

program_name=$(basename "$library" .so)
# shellcheck source=SCRIPTDIR/../../platform/ui/x_person.sh
source "$(dirname "$0")/../../platform/ui/x_person.sh"
start_person_run
mkdir -p "$work/home" "$work/windows"
export HOME="$work/home" ZT_WINDIR="$work/windows" ASAN_OPTIONS=detect_leaks=0
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
printf '[Zentra]\nHost=127.0.0.1\nUser=anna\n' >"$ZT_WINDIR/zentra.ini"

# shellcheck source=SCRIPTDIR/../../platform/ui/x_session.sh
source "$(dirname "$0")/../../platform/ui/x_session.sh"
start_x_session 1024x768

start_demo_server "$test_server"

ZENTRARPCOFFSET=$offset "$stand_in" "$library" "#PHONE 0301234##PRIORITY 50#" send </dev/null \
  >"$work/$program_name.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

box=$(window '^Zentra$')
focus "$box"
picture no-library
xdotool key Return
gone "$box" "the library box"
alive "the library box"

login=$(window '^Zentra Login$')
focus "$login"
picture login
type_text falsch
xdotool key Return
wrong=$(window '^Zentra$')
focus "$wrong"
picture wrong-password
xdotool key Return
gone "$wrong" "the wrong password box"
focus "$login"
type_text pw
picture password-typed
xdotool key Return
ended_with 0 "the login"
grep -q "SetFaxMergeData: 0" "$work/$program_name.log" || fail "the merge items were not taken"
grep -q "StoreFaxPage: 0" "$work/$program_name.log" || fail "the page was not stored"
grep -q "SendFaxDoc: 0" "$work/$program_name.log" || fail "the job was not sent"

# A job without merge items: the library's send dialog opens; a click on
# "&Anlegen" (Alt+A; the cancel button is "A&bbrechen") opens the user selection,
# whose "&OK" puts the job on the proposed desk, the person's own.
ZENTRARPCOFFSET=$offset "$stand_in" "$library" "" send </dev/null >"$work/$program_name-dialog.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
box=$(window '^Zentra$')
focus "$box"
xdotool key Return
gone "$box" "the library box"
login=$(window '^Zentra Login$')
focus "$login"
type_text pw
xdotool key Return
send=$(window '^Senden$')
focus "$send"
picture send-dialog
# The button's centre in the dialog's client area, where the template puts
# it beside "&Senden".
xdotool mousemove --window "$send" 513 457 click 1
select=$(window '^Benutzerauswahl$')
focus "$select"
picture user-selection
xdotool key Return
ended_with 0 "the user selection"
grep -q "SendFaxDoc: 0" "$work/$program_name-dialog.log" || fail "the job did not go to the desk: $(cat "$work/$program_name-dialog.log")"
echo "PASS: $program_name"
