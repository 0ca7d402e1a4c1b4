#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A log-out through a real XSMP session manager (tests/desktop/minisession.cpp): it asks the
# program to save for a shutdown and then to die. The typed text reaches the note and the
# program ends; the end also comes while a start-up box is up, where Qt's own handling lost it.
source "$(dirname "$0")/lib.sh"
MEMLET_MINISESSION=${MEMLET_MINISESSION:?the test session manager}
desktop_test_begin openbox

crlf() { printf '%s\r\n' "$@"; }

mkdir -p "$APPDIR/Data"
crlf Work > "$APPDIR/Data/noteslist"
crlf "[Options]" "CurrentNoteName=Work" > "$APPDIR/memlet.ini"
printf 'start' > "$APPDIR/Data/Work.note"

"$MEMLET_MINISESSION" >"$APPDIR/session.log" 2>&1 &
session=$!
TEST_PIDS=$session
wait_for test -s "$APPDIR/session.log" || fail "the session manager did not start"
SESSION_MANAGER=$(head -1 "$APPDIR/session.log")
export SESSION_MANAGER

registered() { [ "$(grep -c '^registered$' "$APPDIR/session.log")" -ge "$1" ]; }
died_since() { tail -n +"$1" "$APPDIR/session.log" | grep -q '^die$'; }
log_out() {  # log_out FIRST_LINE: the log-out, and its end from that line of the log on
    kill -USR1 "$session"
    wait_for died_since "$1" ||
        fail "the session did not end the program: $(cat "$APPDIR/session.log")"
}

# ---- typed text, then the log-out ------------------------------------------------------------
memlet_start
wait_for registered 1 || fail "the program did not join the session"
memlet_type_shown ' logged out'
log_out 1
ends_within 3 "$MEMLET_PID" || fail "the log-out did not end the program"
MEMLET_PID=""
[ "$status" = 0 ] || fail "log-out: exit status $status"
[ "$(cat "$APPDIR/Data/Work.note")" = "start logged out" ] ||
    fail "log-out: the note holds $(cat -A "$APPDIR/Data/Work.note")"

# ---- the log-out while a start-up box is up ----------------------------------------------------
crlf "[Options]" "BkColor=white" > "$APPDIR/Data/Work.ini"
lines=$(wc -l < "$APPDIR/session.log")
(cd "$APPDIR" && exec ./memlet) >"$APPDIR/stdout.log" 2>&1 &
MEMLET_PID=$!
wait_for xdotool search --all --onlyvisible --pid "$MEMLET_PID" --name '^Memlet2$' ||
    fail "no start-up box"
wait_for registered 2 || fail "the second start did not join the session"
log_out $((lines + 1))
ends_within 3 "$MEMLET_PID" || fail "the log-out during a start-up box did not end the program"
MEMLET_PID=""
[ "$status" = 0 ] || fail "log-out during a box: exit status $status"
echo "ok"
