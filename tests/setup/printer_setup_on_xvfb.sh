#!/usr/bin/env bash
# The printer driver setup started from its media as a person starts it, on
# an X server of its own with a window manager: the language dialog
# (English by its access key), the INSTALL/REMOVE dialog with what it found
# (INSTALL by its access key), the progress, the message dialog and the
# restart question; a picture of the screen per step goes into the pictures
# folder. The machine is a stand-in in a folder of its own, its spooler
# program running and a lingering service in the spooler's place; the
# print processor is a loadable sample, the print server a stand-in.
#
#   printer_setup_on_xvfb.sh MEDIA SPOOLER SAMPLE_PROCESSOR PRINT_SERVER SERVICE_STANDIN PICTURES_DIR
#
# Exit status 0 when every step passed, 77 (skipped) when no X server can
# start, 1 on the first failure. Every wait is bounded.
set -euo pipefail
media=$1
spooler=$2
processor=$3
print_server=$4
service=$5
pictures=$6
patience=${ZT_XVFB_PATIENCE:-300}

# shellcheck source=SCRIPTDIR/../platform/ui/x_person.sh
source "$(dirname "$0")/../platform/ui/x_person.sh"
program_name=setup
start_person_run
# shellcheck source=SCRIPTDIR/x_machine.sh
source "$(dirname "$0")/x_machine.sh"
machine_in_work
export ZT_TEST_KELBORY_LOG="$work/kelbory.log"

cp -r "$media" "$work/media"
cp --remove-destination "$processor" "$work/media/W2K/zntprint.dll"
cp --remove-destination "$print_server" "$work/media/W2K/kelbory.exe"
"$service" --register || fail "the spooler service cannot be entered"

# The machine's spooler serves its socket before the setup starts.
"$spooler" >"$work/spooler.log" 2>&1 &
pids+=("$!")
for ((i = 0; ; i++)); do
  [ -S "$work/run/pipe/spooler" ] && break
  ((i < patience)) || fail "the spooler does not serve: $(cat "$work/spooler.log")"
  sleep 0.1
done

# shellcheck source=SCRIPTDIR/../platform/ui/x_session.sh
source "$(dirname "$0")/../platform/ui/x_session.sh"
start_x_session 1024x768

caption="^Zentra Printer Driver Setup install Version 3\.0\$"
"$work/media/setup.exe" </dev/null >"$work/$program_name.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

language=$(window "$caption")
focus "$language"
picture language
xdotool key alt+e
xdotool key Return
gone "$language" language

choice=$(window "$caption")
focus "$choice"
picture found
xdotool key alt+i
gone "$choice" choice

# The progress shows the steps; once the print server has started the
# message dialog follows it.
progress=$(window "$caption")
picture progress
for ((i = 0; ; i++)); do
  grep -q "kelbory.exe | $system" "$work/kelbory.log" 2>/dev/null && break
  alive "the progress"
  ((i < patience)) || { picture not-started; fail "the print server was not started: $(cat "$work/kelbory.log" 2>/dev/null)"; }
  sleep 0.1
done
gone "$progress" progress
message=$(window "^Zentra Printer Driver Setup\$")
focus "$message"
picture message
xdotool key Return
gone "$message" message

restart=$(window "^System Settings Change\$")
focus "$restart"
picture restart
xdotool key alt+n
ended_with 1 "the restart question"

for file in kelbory.exe zntdrv32.dll rmpdset.exe pdsetup.apd spool/prtprocs/w32x86/zntprint.dll \
  spool/drivers/w32x86/zentra.gpd spool/drivers/w32x86/unidrv.dll; do
  [ -f "$system/$file" ] || fail "$file was not installed"
done
grep -rq "zntPRINT" "$work/registry" || fail "no Run value for the print server"
echo "the printer driver setup installed as a person chose"
