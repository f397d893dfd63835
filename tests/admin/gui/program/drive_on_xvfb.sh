#!/usr/bin/env bash
# morvelin installed and used as a person uses it: on an X server of its own
# with a window manager, against zt-testserver's demo installation, for a
# user with a fresh home. Keys and clicks come from xdotool; the program's
# own dialogs answer (no script inside it). After each step the program must
# still run, and a picture of the screen goes into the pictures folder.
#
#   drive_on_xvfb.sh BUILD_DIR TEST_SERVER PICTURES_DIR
#
# Exit status 0 when every step passed, 77 (skipped) when no X server can
# start, 1 on the first failure. Every wait is bounded.
set -euo pipefail
build=$1
test_server=$2
pictures=$3

# Each wait for a window gives up after this many tenths of a second.
patience=${ZT_XVFB_PATIENCE:-300}

program_name=morvelin
# shellcheck source=SCRIPTDIR/../../../platform/ui/x_person.sh
source "$(dirname "$0")/../../../platform/ui/x_person.sh"
start_person_run

# The installed program, for a new user: nothing registered, nothing remembered.
install_for_new_user "$build"
unset ZT_REGISTRY_DIR

# shellcheck source=SCRIPTDIR/../../../platform/ui/x_session.sh
source "$(dirname "$0")/../../../platform/ui/x_session.sh"
start_x_session 1280x800

start_demo_server "$test_server"
export ZENTRARPCOFFSET=$offset

# The client area of a window: x y width height.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                           /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}
maximized() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }
# A visible window of the program other than the given one.
other_window_than() {
  local w i
  for ((i = 0; ; i++)); do
    for w in $(xdotool search --onlyvisible --pid "$program_pid" --name . 2>/dev/null || true); do
      [ "$w" != "$1" ] && ! is_menu "$w" && xwininfo -id "$w" 2>/dev/null | grep -q IsViewable && { echo "$w"; return; }
    done
    kill -0 "$program_pid" 2>/dev/null || fail "$program_name ended while waiting for a window"
    ((i < patience)) || fail "no other window within $((patience / 10)) s"
    sleep 0.1
  done
}
# The details of the list's first row, opened by a double click on its
# first column (a row is hit only there): the window titled $1 shown in
# picture $2, then Alt+C cancels the unchanged form.
first_row_details() {
  local details
  xdotool mousemove --window "$main" 200 86 click --repeat 2 --delay 80 1
  details=$(window "$1")
  alive "opening the $2"
  focus "$details"
  sleep 1
  picture "$2"
  xdotool key alt+c
  gone "$details" "the $2"
  alive "cancelling the $2"
}

# First start: the logon dialog, centred on the screen.
start
login=$(window '^Login$')
focus "$login"
picture login
# Centred, give or take the window manager's frame.
centred_on() {
  local x y w h cx cy cw ch
  read -r x y w h < <(geometry "$1")
  read -r cx cy cw ch <<<"$2"
  local dx=$(( x + w / 2 - (cx + cw / 2) )) dy=$(( y + h / 2 - (cy + ch / 2) ))
  (( dx * dx <= 100 && dy * dy <= 400 )) || fail "$3 is not centred: at $x,$y ${w}x$h over $2"
}
centred_on "$login" "0 0 1280 800" "the logon dialog"
# The class the desktop's launcher names.
xprop -id "$login" WM_CLASS | grep -q '"morvelin"' || fail "the window's class is not morvelin: $(xprop -id "$login" WM_CLASS)"

# A wrong password: the program's own box tells it; OK answers it.
xdotool key alt+h
type_text 127.0.0.1
xdotool key alt+p
type_text wrong
xdotool key Return
box=$(other_window '^Login$')
alive "a wrong password"
picture wrong-password
key_until_gone "$box" Return "the box"
alive "the box's OK"

# The right password, typed over the selected wrong one.
focus "$login"
type_text demo
xdotool key Return
main=$(window '^MORVELIN Administrator$')
alive "the logon"
sleep 0.5  # the first activation fills the list
picture main-window
read -r mx my mw mh < <(geometry "$main")

# The server node's popup: End selects the last node (the demo's server),
# the right button opens its menu, Escape closes it.
focus "$main"
xdotool key End
xdotool mousemove --window "$main" 60 $((mh - 60)) click 3
sleep 0.3
alive "the server's popup"
picture server-popup
xdotool key Escape
alive "Escape on the popup"

# File > Properties on the server: its details on their first page. Escape
# leaves the unchanged server's dialog open; Cancel (Alt+C) closes it.
open_menu alt+f p
details=$(window '^Server Details$')
sleep 0.3
alive "the server's properties"
picture server-details
centred_on "$details" "$(geometry "$main")" "the server details"
focus "$details"
# The second tab, "Dispatch", clicked.
xdotool mousemove --window "$details" 223 77 click 1
sleep 0.2
picture server-details-dispatch
xdotool key Escape
sleep 0.2
xwininfo -id "$details" 2>/dev/null | grep -q IsViewable || fail "Escape closed the unchanged server's details"
xdotool key alt+c
gone "$details" "the server details"
alive "cancelling the server details"
focus "$main"

# The server's event log from its node (the last one once the server is
# open): File > Properties shows the event viewer beside the window, filled
# by its first reload; Alt+F4 closes it. Left twice closes the server again.
xdotool key Right End
sleep 0.3
open_menu alt+f p
events=$(window '^Events$')
sleep 0.5
alive "the event viewer"
picture event-viewer
focus "$events"
xdotool key alt+F4
gone "$events" "the event viewer"
alive "closing the event viewer"
focus "$main"
xdotool key Left Left

# The server opened in the tree and its first part, its users, selected:
# the list shows them; in the list, End asks for every remaining row.
xdotool key Right Down
sleep 0.3
alive "selecting the server's users"
picture server-users
xdotool key Tab End
sleep 0.3
alive "End in the list"
picture users-end

# Edit > Find in the list: Ctrl+F opens the dialog; Enter finds "bert",
# hides the dialog and selects the row in the list.
xdotool key Home ctrl+f
find=$(window '^Find$')
focus "$find"
type_text bert
sleep 0.2
picture find
xdotool key Return
gone "$find" Find
alive "finding a user"
picture found

# Delete on the found row asks first; Return takes the default, No, and
# the user stays.
focus "$main"
xdotool mousemove --window "$main" $((mw / 2)) 104 click 1
xdotool key Delete
# The question bears the program's title, as the main window does.
question=$(other_window_than "$main")
alive "the delete question"
picture delete-question
key_until_gone "$question" Return "the delete question"
alive "answering No"

# Enter on the found user opens the user details on their first tab; the
# last tab, "Extras ", clicked lists the user's values; a click on Cancel
# closes the unchanged user (Alt+C is also the password button's key).
focus "$main"
xdotool key Return
user=$(window '^User details$')
alive "opening the user's details"
focus "$user"
sleep 0.3
picture user-details
read -r ux uy uw uh < <(geometry "$user")
xdotool mousemove --window "$user" $((uw - 40)) 72 click 1
sleep 0.3
alive "the user's extras tab"
picture user-details-extras
xdotool mousemove --window "$user" $((uw - 57)) $((uh - 56)) click 1
gone "$user" "the user details"
alive "cancelling the user details"

# A user row's popup on the right button.
focus "$main"
xdotool mousemove --window "$main" $((mw / 2)) 110 click 3
sleep 0.3
alive "the user's popup"
picture user-popup
xdotool key Escape
alive "Escape on the user's popup"

# The description's header clicked twice, apart enough to be no double
# click: the users sorted by it, then the other way round.
for order in ascending descending; do
  xdotool mousemove --window "$main" $((mw / 2 + 60)) 67 click 1
  sleep 0.6
  alive "sorting by the description, $order"
done
picture users-sorted

# A user row dragged over the tree and dropped back on its own list: the
# pointer carries the user's picture, and the drop onto the user's own
# server is refused with a beep.
xdotool mousemove --window "$main" $((mw / 2)) 104 mousedown 1
xdotool mousemove --window "$main" $((mw / 2 + 6)) 108
xdotool mousemove --window "$main" 60 110
sleep 0.2
alive "dragging a user row"
picture user-dragged
xdotool mousemove --window "$main" $((mw / 2)) 122
sleep 0.1
xdotool mouseup 1
sleep 0.3
alive "dropping a user row on its own list"
picture user-dropped
xdotool key shift+Tab

# Back in the tree: the root lists the installation's collections, and
# "Servers" (the sixth node below it) lists every server.
xdotool key Home
sleep 0.3
alive "selecting the root"
picture root-overview

# File > Properties on the root: the installation settings, with the first
# field's text selected once the start-up has read them; a new address
# book block size typed over it and Alt+O saves and closes the dialog.
open_menu alt+f p
settings=$(window '^Installation Settings$')
alive "the root's properties"
focus "$settings"
sleep 1
picture installation-settings
type_text 25
xdotool key alt+o
gone "$settings" "the installation settings"
alive "saving the installation settings"
# Opened again: the new size is stored, and the copy users and the SMTP
# gateway user, not touched, are still the demo's; Alt+C cancels it.
open_menu alt+f p
settings=$(window '^Installation Settings$')
focus "$settings"
sleep 1
picture installation-settings-saved
xdotool key alt+c
gone "$settings" "the installation settings opened again"
alive "the installation settings opened again"
focus "$main"
xdotool key Down Down Down Down Down Down
sleep 0.3
alive "selecting the servers"
picture servers

# The mail gateway's users: "Gateways" (the fifth node below the root)
# opened and its third address, SMTP, selected; a double click on the first
# row opens its gateway user dialog, a new extension typed over the selected
# one and Enter saves it: the dialog closes (the picture after shows the
# list with the new extension).
xdotool key Home Down Down Down Down Down Right Down Down Down
sleep 0.3
alive "selecting the mail gateway"
picture gateway-users
xdotool mousemove --window "$main" $((mw / 2)) 86 click --repeat 2 --delay 80 1
gateway=$(window '^Gateway User$')
alive "opening the gateway user"
focus "$gateway"
picture gateway-user
type_text 4711
xdotool key Return
gone "$gateway" "the gateway user dialog"
alive "saving the gateway user"
sleep 0.3
picture gateway-user-saved

# The groups: "Groups" (the first node below the root) selected in the
# tree, File New opens the group details for a new group: its name typed
# and Enter, its description typed, the first user of the first server
# moved in by a double click on its row, and Alt+O saves; the dialog closes
# and the list shows the new group.
xdotool key shift+Tab Home Down
sleep 0.3
alive "selecting the groups"
xdotool key alt+f n
group=$(window '^Group Details$')
alive "File New on the groups"
focus "$group"
# The form's start-up unlocks the name field once the window is up.
sleep 1
picture group-new
type_text team
xdotool key Return
type_text "The team"
sleep 0.3
xdotool mousemove --window "$group" 320 176 click --repeat 2 --delay 80 1
sleep 0.3
alive "moving a user into the group"
picture group-member
xdotool key alt+o
gone "$group" "the group details"
alive "saving the group"
sleep 0.3
picture group-saved

# The routes: "Routes" (below the groups) selected, File New opens the
# route details for a new route: its name typed and Enter, its
# description typed, its user chosen in the user selection, and Alt+O
# saves; the dialog closes and the list shows the new route.
xdotool key Down
sleep 0.3
alive "selecting the routes"
xdotool key alt+f n
route=$(window '^Route Details$')
alive "File New on the routes"
focus "$route"
sleep 1
picture route-new
type_text night
xdotool key Return
type_text "After hours"
sleep 0.3
picture route-filled
# The user's "..." opens the user selection; a double click takes the
# row below its none row, the first server's first user.
xdotool mousemove --window "$route" 384 171 click 1
selection=$(window '^User Selection$')
alive "the user selection"
sleep 1
picture route-user-selection
xdotool mousemove --window "$selection" 120 77 click --repeat 2 --delay 80 1
gone "$selection" "the user selection"
alive "choosing the route's user"
focus "$route"
sleep 0.3
picture route-user
xdotool key alt+o
gone "$route" "the route details"
alive "saving the route"
sleep 0.3
picture route-saved

# The least-cost routing: "LCR" (below the routes) opened, its fourth zone,
# "Neighbours", opened and its rates selected; a double click on the first
# row opens the rate. A letter typed into the start time is refused, the up
# button steps the hours the caret is in, Enter (no default button here)
# leaves the form open, and Alt+O saves it: the form closes.
xdotool key Down Right Down Down Down Down Right Down
sleep 0.3
alive "selecting the zone's rates"
picture rates
xdotool mousemove --window "$main" $((mw / 2)) 86 click --repeat 2 --delay 80 1
rate=$(window '^Rate Details$')
alive "opening the rate"
focus "$rate"
sleep 1
picture rate-details
xdotool key Home
type_text x
xdotool mousemove --window "$rate" 164 17 click 1
sleep 0.2
alive "stepping the start time"
picture rate-stepped
xdotool key Return
sleep 0.2
xwininfo -id "$rate" 2>/dev/null | grep -q IsViewable || fail "Enter closed the rate details"
xdotool key alt+o
gone "$rate" "the rate details"
alive "saving the rate"
sleep 0.3
picture rate-saved
focus "$main"
xdotool key shift+Tab

# The zone's destinations, below its rates: a double click on the first row
# opens the destination; Alt+C cancels the unchanged form. Back in the tree,
# File > Properties on the zone opens its details, cancelled the same way.
xdotool key Down
sleep 0.3
alive "selecting the zone's destinations"
picture destinations
first_row_details '^Destination Details$' destination-details
focus "$main"
xdotool key shift+Tab Up Up
sleep 0.3
open_menu alt+f p
zone=$(window '^Zone Details$')
alive "the zone's properties"
focus "$zone"
sleep 1
picture zone-details
xdotool key alt+c
gone "$zone" "the zone details"
alive "cancelling the zone"

# The number mappings, the node after the least-cost routing (closed
# first): a double click on the first row opens the mapping; Alt+C cancels.
focus "$main"
xdotool key Home Down Down Down Left Down
sleep 0.3
alive "selecting the number mappings"
picture number-mappings
first_row_details '^Number Mapping Details$' number-mapping
focus "$main"
xdotool key shift+Tab

# The server's devices: the server opened before is the last in the tree,
# so End selects its last part, its events, and two up its devices; a
# double click
# on the first row opens the device's details. Its pages are clicked
# through, the server selection opened and left, a letter added to its description and Alt+O asks the restart
# question, which Escape leaves open and Enter answers with Save: both
# windows close.
focus "$main"
xdotool key End Up Up
sleep 0.3
alive "selecting the devices"
picture devices
xdotool mousemove --window "$main" $((mw / 2)) 86 click --repeat 2 --delay 80 1
device=$(window '^Device details$')
alive "opening the device"
focus "$device"
sleep 1
picture device
for tab in 138 258 366 438; do
  xdotool mousemove --window "$device" "$tab" 105 click 1
  sleep 0.2
  picture "device-page-$tab"
done
xdotool mousemove --window "$device" 44 105 click 1
# The user server's "..." opens the server selection; Escape leaves it.
xdotool mousemove --window "$device" 498 194 click 1
selection=$(window '^Server Selection$')
alive "choosing the user server"
sleep 0.3
picture server-selection
focus "$selection"
xdotool key Escape
gone "$selection" "the server selection"
focus "$device"
xdotool mousemove --window "$device" 330 138 click 1
xdotool key End
type_text x
xdotool key alt+o
restart=$(window '^Device changed$')
alive "saving the device"
picture device-restart-question
focus "$restart"
xdotool key Escape
sleep 0.2
xwininfo -id "$restart" 2>/dev/null | grep -q IsViewable || fail "Escape closed the restart question"
xdotool key Return
gone "$restart" "the restart question"
gone "$device" "the device details"
alive "saving the device"
sleep 0.3
picture device-saved

# The server's printers, above its devices: a double click on the first row
# opens the printer; Alt+C cancels. Its processes, between its devices and
# its events: File > Properties shows the process viewer, filled by its
# first reload; Alt+F4 closes it.
focus "$main"
xdotool key shift+Tab End Up Up Up
sleep 0.3
alive "selecting the printers"
picture printers
first_row_details '^Printer Details$' printer-details
focus "$main"
xdotool key shift+Tab End Up
sleep 0.3
open_menu alt+f p
processes=$(window '^Processes$')
sleep 0.5
alive "the process viewer"
picture process-viewer
focus "$processes"
xdotool key alt+F4
gone "$processes" "the process viewer"
alive "closing the process viewer"

# View > Options, then Cancel.
open_menu alt+v
picture view-menu
xdotool key o
options=$(window '^Options$')
alive "View Options"
picture options
centred_on "$options" "$(geometry "$main")" "the options dialog"
focus "$options"
xdotool key Escape
gone "$options" Options
alive "cancelling the options"

# Maximized (a double click on the caption), then closed.
xdotool mousemove --window "$main" $((mw / 2)) -8 click --repeat 2 --delay 80 1
for ((i = 0; ; i++)); do
  maximized "$main" && break
  ((i < patience)) || fail "the main window does not maximize"
  sleep 0.1
done
sleep 0.3
alive "maximizing"
picture maximized
focus "$main"
xdotool key alt+F4
ended_with 0 "closing the maximized window"

# Second start: the host remembered, the window back at its normal size.
start
login=$(window '^Login$')
focus "$login"
xdotool key alt+p
type_text demo
xdotool key Return
main=$(window '^MORVELIN Administrator$')
alive "the second logon"
sleep 0.5
picture second-start
read -r sx sy sw sh < <(geometry "$main")
maximized "$main" && fail "the second start opens maximized"
[ "$sw $sh" = "$mw $mh" ] || fail "the second start opens at ${sw}x$sh, not the normal ${mw}x$mh"
focus "$main"
open_menu alt+f c
ended_with 0 "File Close"
echo "PASS: $step pictures in $pictures"
