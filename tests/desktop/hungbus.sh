#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A session bus that takes connections and never answers (a hung bus daemon): the program still
# maps its strip at once, and its main window comes up; the bus may cost it its commands only.
source "$(dirname "$0")/lib.sh"
desktop_test_begin openbox

# The stand-in bus: accepts every connection, reads what comes and never writes a byte.
bus=$APPDIR/hung-bus
/usr/bin/python3 -c '
import socket, sys, threading
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1]); s.listen(16)
def hold(c):
    while c.recv(4096): pass
while True:
    c, _ = s.accept()
    threading.Thread(target=hold, args=(c,), daemon=True).start()
' "$bus" &
TEST_PIDS="$TEST_PIDS $!"
wait_for test -S "$bus" || fail "the stand-in bus did not start"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$bus

(cd "$APPDIR" && exec ./memlet) >"$APPDIR/stdout.log" 2>&1 &
MEMLET_PID=$!
# As long as a start may take on a loaded machine, and far less than the bus's own timeouts.
wait_long memlet_mapped || fail "with a hung session bus the window never mapped: $(unmapped_why "$MEMLET_PID")"
win=$(memlet_slide_in 0 540) || fail "with a hung session bus the window did not slide in"
echo ok
