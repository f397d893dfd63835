#!/usr/bin/env bash
# zentw32 installed and used as a person uses it: on an X server of its own
# with a window manager, against zt-testserver's demo installation, with a
# Windows directory of its own and no settings yet. Keys come from xdotool;
# the program's own dialogs answer. After each step the program must still
# run, and a picture of the screen goes into the pictures folder.
#
#   drive_on_xvfb.sh BUILD_DIR TEST_SERVER PICTURES_DIR
#
# Exit status 0 when every step passed, 77 (skipped) when no X server can
# start, 1 on the first failure. Every wait is bounded.
set -euo pipefail
build=$1
test_server=$2
pictures=$3

patience=${ZT_XVFB_PATIENCE:-300}

program_name=zentw32
# shellcheck source=SCRIPTDIR/../../../platform/ui/x_person.sh
source "$(dirname "$0")/../../../platform/ui/x_person.sh"
start_person_run

install_for_new_user "$build"
mkdir -p "$work/windows"
export ZT_WINDIR="$work/windows"

# shellcheck source=SCRIPTDIR/../../../platform/ui/x_session.sh
source "$(dirname "$0")/../../../platform/ui/x_session.sh"
start_x_session 1280x800

start_demo_server "$test_server"

# The windows on the screen now, and the first dialog that shows besides
# them ($2 names it): a window that stands for another, so neither the frame
# (a search of a busy screen can miss it) nor a menu still closing.
shown_windows() { xdotool search --onlyvisible --name . 2>/dev/null | sort || true; }
new_window() {
  local w i
  for ((i = 0; ; i++)); do
    for w in $(shown_windows); do
      grep -qx "$w" <<<"$1" && continue
      xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' || continue
      is_menu "$w" && continue
      echo "$w"
      return
    done
    alive "waiting for $2"
    ((i < patience)) || fail "no $2 within $((patience / 10)) s"
    sleep 0.1
  done
}
# In the system print dialog: its options shown, the copies typed into
# their field (it has no key of its own: a click at its place), printed.
copies=3
print_copies() {
  xdotool key alt+o
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$system_print")"
  xdotool mousemove $((X + 319)) $((Y + 203)) click 1
  xdotool key ctrl+a
  type_text "$copies"
  picture system-print-copies
  xdotool key Return
}
# The box that no language library is configured, answered with OK.
library_box() {
  local box
  box=$(window '^Zentra$')
  focus "$box"
  picture "$1"
  key_until_gone "$box" Return "the library box"
  alive "the library box"
}

# First start: no settings. The library box, then the settings dialog from
# the login dialog.
start
library_box no-library
settings=$(window 'Einstellungen$')
focus "$settings"
picture settings
type_text anna
xdotool key Tab
type_text 127.0.0.1
xdotool key Return
gone "$settings" "the settings dialog"
login=$(window '^Zentra Login$')
focus "$login"
picture login
fixed_frame "$login" "the login dialog"

# A wrong password: the box tells it; the dialog stays.
before=$(shown_windows)
type_text falsch
xdotool key Return
box=$(new_window "$before" "wrong password box")
alive "a wrong password"
picture wrong-password
centred_over "$box" "$login" "the wrong password box"
key_until_gone "$box" Return "the wrong password box"
focus "$login"
type_text pw
xdotool key Return
gone "$login" "the login dialog"
main=$(window '^Zentra')
alive "the login"
sleep 0.5
picture main-window

# Help > About, closed with its OK.
focus "$main"
open_menu alt+h Return
about=$(window 'ber Zentra$')
picture about
fixed_frame "$about" "the about box"
focus "$about"
xdotool key Return
gone "$about" "the about box"
alive "the about box"

# A menu item of "&Stammdaten" by its keys.
master_data_item() {
  focus "$main"
  open_menu alt+s "$@"
}
# The substitute, priority and actions dialogs with the demo user's records,
# each closed with Escape.
look_at_master_data() {
  local dialog
  master_data_item "$1"
  dialog=$(window "$2")
  focus "$dialog"
  picture "$3"
  xdotool key Escape
  gone "$dialog" "the $3 dialog"
  alive "the $3 dialog"
}
look_at_master_data v '^Vertreter$' substitute
look_at_master_data p '^Default-Priorit' priority
look_at_master_data a '^Aktionen des Servers$' actions
# The printer choice without a document lists the server's printers; the
# scanner choice offers the no-scanner row above the server's scanners.
look_at_master_data d '^Dokument$' printer-choice
look_at_master_data s '^Scanner-ID$' scanner-choice

# The recipient groups: the list of the demo's groups, the editor for a new
# one (cancelled before any creation), the first group in the editor with
# its members and its rights sheet, each closed with Escape.
master_data_item e
groups=$(window '^Empfängergruppe auswählen$')
focus "$groups"
sleep 0.3
picture group-list
xdotool key alt+n
editor=$(window '^Empfängergruppe$')
focus "$editor"
type_text neu
picture group-new
xdotool key Escape
gone "$editor" "the new group's editor"
focus "$groups"
xdotool key Return
editor=$(window '^Empfängergruppe$')
focus "$editor"
sleep 0.3
picture group-editor
xdotool key alt+r
rights=$(window '^Empfängergruppe Rechte$')
focus "$rights"
picture group-rights
xdotool key Escape
gone "$rights" "the rights sheet"
focus "$editor"
xdotool key Escape
gone "$editor" "the group's editor"
focus "$groups"
xdotool key Escape
gone "$groups" "the group list"
alive "the recipient groups"

# The password changed with the old one and the new one twice; a box says
# so and the dialog closes.
master_data_item w
password=$(window '^Pa.*wort .*ndern$')
focus "$password"
type_text pw
xdotool key Tab
type_text neu-pw
xdotool key Tab
type_text neu-pw
picture password
before=$(shown_windows)
xdotool key Return
box=$(new_window "$before" "box for the changed password")
picture password-changed
key_until_gone "$box" Return "the password box"
gone "$password" "the password dialog"
alive "the password change"

# The external telebook asks the demo directory for "Hamburg".
master_data_item t
in_submenu Down Return
etbook=$(window '^Externes Telefonbuch$')
focus "$etbook"
type_text Hamburg
xdotool key Return
sleep 1.5
picture external-telebook
focus "$etbook"
xdotool key Escape
gone "$etbook" "the external telebook"
alive "the external telebook"
# The telebooks: the list of the demo's telebooks; "common" opened from it
# in the entries window, whose "&Neu" opens the entry dialog (a name typed,
# then cancelled) and whose "&Rechte" the rights sheet; each closed with
# Escape.
master_data_item t
in_submenu Return
tbooks=$(window '^Telefonbuch auswählen$')
focus "$tbooks"
sleep 0.3
picture telebook-list
xdotool key Return
entries=$(window '^Telefonbuch$')
focus "$entries"
sleep 0.3
picture telebook-entries
xdotool key alt+n
entry=$(window '^Telefonbucheintrag$')
focus "$entry"
type_text neu
picture telebook-entry
xdotool key Escape
gone "$entry" "the entry dialog"
focus "$entries"
xdotool key alt+r
rights=$(window '^Telefonbuch Rechte$')
focus "$rights"
picture telebook-rights
xdotool key Escape
gone "$rights" "the telebook's rights sheet"
focus "$entries"
xdotool key Escape
gone "$entries" "the entries window"
focus "$tbooks"
xdotool key Escape
gone "$tbooks" "the telebook list"
alive "the telebooks"
# The red board, the menu's last item: the demo board is empty, so a box
# says so and no dialog stays.
before=$(shown_windows)
master_data_item Up Return
box=$(new_window "$before" "red board box")
alive "the red board"
picture no-board-entry
key_until_gone "$box" Return "the red board box"
alive "the red board box"

# A new desk document from the fax window by Ctrl+N ("[0/0]" in its title),
# then its comment typed into "K&ommentar" of "&Bearbeiten", which the title
# shows.
# The fax window is the right one of the two tiled windows; the watch
# list, active since the start, is clicked first so the click onto the fax
# window makes it the active one.
focus "$main"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + WIDTH / 4)) $((Y + HEIGHT * 3 / 4)) click 1
sleep 0.3
xdotool mousemove $((X + WIDTH * 3 / 4)) $((Y + HEIGHT * 3 / 4)) click 1
sleep 0.3
# The yellow indicator (new desk documents; the frame stands centred on the
# screen, the button at 871, 198) opens the demo's three-page draft; "Gehe
# zu Seite" (Ctrl+G) shows its third page, Page Up the second.
xdotool mousemove 871 198
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
sleep 1
alive "the new desk document"
xdotool key ctrl+g
gopage=$(window '^Gehe zu Seite$')
focus "$gopage"
type_text 3
picture go-to-page
xdotool key Return
gone "$gopage" "the go-to-page dialog"
alive "the go-to-page dialog"
sleep 0.5
picture third-page
xdotool key Prior
sleep 0.5
alive "paging back"
picture second-page
# The second page turned right by "D&rehen 90° rechts" of "&Bearbeiten",
# then back by "Dre&hen 90° links": a turn alone is no change to save.
open_menu alt+b r
sleep 2
alive "the turn right"
picture turned-right
open_menu alt+b h
sleep 2
alive "the turn left"
picture turned-back
# The draft sent ("Sen&den..." of "&Dokument"): the send
# dialog over the demo's telebook and groups; the first entry and a typed
# number into the receivers, sent with Return. Then "&Weiterleiten...":
# the forward dialog with the demo's users and groups, left with Escape.
open_menu alt+d d
send=$(window '^Senden$')
focus "$send"
sleep 0.3
xdotool key Down
xdotool key alt+h
xdotool key alt+n
type_text "030 999"
xdotool key alt+h
xdotool key alt+g Down
picture send-dialog
xdotool key Return
gone "$send" "the send dialog"
alive "sending"
focus "$main"
open_menu alt+d w
forward=$(window '^Weiterleiten$')
focus "$forward"
sleep 0.3
picture forward-dialog
xdotool key Escape
gone "$forward" "the forward dialog"
alive "the forward dialog"
# The drawing settings ("&Zeichnen Einstellungen" of "&Palette"): the four
# widths shown, left with Escape.
open_menu alt+p z
paint=$(window '^Zeichnen Einstellungen$')
focus "$paint"
picture paint-settings
xdotool key Escape
gone "$paint" "the drawing settings"
alive "the drawing settings"
# "D&rucken..." (Ctrl+P) offers the draft's three pages on the server's
# printers; Escape leaves the choice.
xdotool key ctrl+p
choice=$(window '^Dokument$')
focus "$choice"
sleep 0.3
picture print-draft
xdotool key Escape
gone "$choice" "the printer choice"
alive "the printer choice"
# "&Lokaldruck" from the choice: the system print dialog prints the draft
# into a PDF file in the home folder, in enough copies to watch the
# progress dialog, which stands painted above the choice until the pages
# are printed; then the choice ends.
xdotool key ctrl+p
choice=$(window '^Dokument$')
focus "$choice"
before=$(shown_windows)
xdotool key alt+l
system_print=$(new_window "$before" "system print dialog")
focus "$system_print"
sleep 0.3
picture system-print-dialog
print_copies
progress=$(window '^Zentra Druck$')
picture printing
stands_above "$progress" "$choice" || fail "the progress dialog stands beneath the printer choice"
(($(colours_of "$progress") > 2)) || fail "the progress dialog shows no texts"
# Nine pages printed under the sanitizers on a loaded machine take a while.
gone "$progress" "the progress dialog" $((patience * 6))
gone "$choice" "the printer choice after printing"
alive "the local print"
pdfinfo "$work/home/print.pdf" | grep -q "^Pages: *$((3 * copies))\$" || fail "the PDF file has not $((3 * copies)) pages"
xdotool key ctrl+n
sleep 0.5
alive "a new document"
picture new-document
open_menu alt+b o
comment=$(window '^Kommentar$')
focus "$comment"
type_text "Angebot Mai"
picture comment
xdotool key Return
gone "$comment" "the comment dialog"
alive "the comment dialog"
sleep 0.3
picture commented-document

# The desk documents ("&Dokument", "&Schreibtischdokumente", "&Alle..."):
# the demo user's desk with its newest document chosen, searched for
# "*Antwort*" with the search dialog left open, both closed with Escape.
focus "$main"
open_menu alt+d s
in_submenu a
desk=$(window '^Schreibtisch-Dokumente$')
alive "the desk documents"
picture desk-documents
focus "$desk"
xdotool key alt+s
search=$(window '^Suchen$')
focus "$search"
type_text '*Antwort*'
xdotool key Return
sleep 0.5
picture desk-search
focus "$search"
xdotool key Escape
gone "$search" "the search dialog"
focus "$desk"
xdotool key Escape
gone "$desk" "the desk documents"
alive "the desk documents"

# The letter paper of the ten trays, closed with Escape.
master_data_item b
paper=$(window '^Briefpapier$')
focus "$paper"
picture letter-paper
xdotool key Escape
gone "$paper" "the letter paper"
alive "the letter paper"
focus "$main"
xdotool key alt+F4
ended_with 0 "closing the frame"
grep -q '^User=anna' "$work/windows/zentra.ini" || fail "the settings were not written: $(cat "$work/windows/zentra.ini")"

# Second start: the settings kept, the login dialog at once; Cancel ends
# the program with status 1.
start
library_box second-start
login=$(window '^Zentra Login$')
focus "$login"
picture second-login
xdotool key Escape
ended_with 1 "cancelling the login"
echo "PASS: $step pictures in $pictures"
