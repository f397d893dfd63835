#!/usr/bin/env bash
# Runs a test program against a private X server: Xvfb picks a free display
# and tells it on a pipe, so parallel runs never meet.
set -euo pipefail
program=$1
shift
exec 3< <(:)
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$fifo" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fifo"' EXIT
read -r -t 30 display < "$fifo"
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$program" "$@"
