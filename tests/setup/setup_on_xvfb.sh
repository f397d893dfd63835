#!/usr/bin/env bash
# The connector setup started from its media as a person starts it, on an X
# server of its own with a window manager: the options dialog (English,
# through the server, connector and printer, by their access keys), the
# server dialog typed into, the progress, and the result box; a picture of
# the screen per step goes into the pictures folder. The machine is a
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

# shellcheck source=SCRIPTDIR/../platform/ui/x_person.sh
source "$(dirname "$0")/../platform/ui/x_person.sh"
program_name=setup
start_person_run
# shellcheck source=SCRIPTDIR/x_machine.sh
source "$(dirname "$0")/x_machine.sh"
machine_in_work
export ZT_TEST_MAILER_LOG="$work/mailer.log"

cp -r "$media" "$work/media"
cp "$standin" "$work/media/ztprnwnd.exe"
cp "$rundll32" "$work/windows/system32/rundll32.exe"
"$standin" --register || fail "the spooler service cannot be entered"

# shellcheck source=SCRIPTDIR/../platform/ui/x_session.sh
source "$(dirname "$0")/../platform/ui/x_session.sh"
start_x_session 1024x768

caption="^MORVELIN MAPI connector install 5\.9\.1\.4\$"
"$work/media/setup.exe" </dev/null >"$work/$program_name.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

options=$(window "$caption")
focus "$options"
picture options
xdotool key alt+e alt+m alt+c
picture options-chosen
xdotool key Return
gone "$options" options

server=$(window "$caption")
focus "$server"
type_text faxhost
xdotool key Tab
type_text meier
picture server
xdotool key Return
gone "$server" server

# The progress shows the steps; once the printer mailer has started the
# result box follows it.
progress=$(window "$caption")
picture progress
for ((i = 0; ; i++)); do
  grep -q "ztprnwnd.exe | $system | leader" "$work/mailer.log" 2>/dev/null && break
  alive "the progress"
  ((i < patience)) || fail "the printer mailer was not started: $(cat "$work/mailer.log" 2>/dev/null)"
  sleep 0.1
done
gone "$progress" progress
result=$(window "$caption")
focus "$result"
picture result
xdotool key Return
ended_with 1 "the result box"

for file in ztprnwnd.exe ztmapi32.dll kovpr.dll ztmspl32.dll ztprlib.dll ztprshtl.exe rmztmapi.exe ztmapi32.apd kovpr.apd; do
  [ -f "$system/$file" ] || fail "$file was not installed"
done
grep -q '^Host=faxhost$' "$work/windows/zentra.ini" || fail "no Host in zentra.ini"
grep -q '^User=meier$' "$work/windows/zentra.ini" || fail "no User in zentra.ini"
# Without a mail client's component the service goes beside the system's MAPI.
grep -q '^ZENTRA=MORVELIN MAPI connector$' "$system/mapisvc.inf" || fail "no service in mapisvc.inf"
echo "the setup installed as a person chose"
