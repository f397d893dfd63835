#!/usr/bin/env bash
# The port monitor's INF installer started as a person starts it from its
# folder with the "setup.inf" beside it, on an X server of its own with a
# window manager: the restart question answered No, the reminder to restart
# confirmed; a picture of the screen per box goes into the pictures folder.
#
#   ztinfinst_on_xvfb.sh ZTINFINST FIXTURES PICTURES_DIR
#
# Exit status 0 when every step passed, 77 (skipped) when no X server can
# start, 1 on the first failure. Every wait is bounded.
set -euo pipefail
ztinfinst=$1
fixtures=$2
pictures=$3
patience=${ZT_XVFB_PATIENCE:-300}

# shellcheck source=SCRIPTDIR/../platform/ui/x_person.sh
source "$(dirname "$0")/../platform/ui/x_person.sh"
program_name=ztinfinst
start_person_run
# shellcheck source=SCRIPTDIR/x_machine.sh
source "$(dirname "$0")/x_machine.sh"
machine_in_work
mkdir -p "$work/port"
cp "$ztinfinst" "$work/port/ztinfinst.exe"
cp "$fixtures/setup.inf" "$fixtures/ztpsmon.dll" "$fixtures/ztpsmon.drv" "$work/port/"

# shellcheck source=SCRIPTDIR/../platform/ui/x_session.sh
source "$(dirname "$0")/../platform/ui/x_session.sh"
start_x_session 1024x768

"$work/port/ztinfinst.exe" </dev/null >"$work/$program_name.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

restart=$(window "^System Settings Change\$")
focus "$restart"
picture restart
xdotool key alt+n
gone "$restart" restart

reminder=$(window "^FAX Posctscript Port Setup v1\.0\$")
focus "$reminder"
picture reminder
xdotool key Return
ended_with 0 "the reminder"

[ -f "$work/windows/system32/ztpsmon.dll" ] || fail "the monitor was not installed"
grep -q "FAXPS:" "$work/windows/win.ini" || fail "no port in win.ini"
echo "the port monitor was installed as a person runs its installer"
