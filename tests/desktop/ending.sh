#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every way the real program ends saves what was typed: the X server killed, the client killed
# by the server (xdotool windowkill, as xkill does), Alt+F4 and a _NET_CLOSE_WINDOW request of a
# task switcher (wmctrl -c). A close by the window manager ends the program as Exit does.
# MEMLET_WM=xfwm4 runs it under xfwm4.
source "$(dirname "$0")/lib.sh"
desktop_test_begin "${MEMLET_WM:-openbox}"

crlf() { printf '%s\r\n' "$@"; }

# A fresh start on the note Work ("start"), shown, with TEXT typed at its end and not saved.
start_and_type() {  # start_and_type TEXT
    mkdir -p "$APPDIR/Data"
    crlf Alpha Work > "$APPDIR/Data/noteslist"
    crlf "[Options]" "CurrentNoteName=Work" > "$APPDIR/memlet.ini"
    printf 'start' > "$APPDIR/Data/Work.note"
    memlet_start
    memlet_type_shown " $1"
    win=$(memlet_window)  # the shown window, a native window of its own
    # The keys have arrived, well within the second the automatic save waits.
    settle "$win"
}

# Waits for the program to end; its exit status goes to $status.
ended() {
    ends_within 10 "$MEMLET_PID" || return 1
    MEMLET_PID=""
}

note_holds() {  # note_holds LABEL TEXT
    [ "$(cat "$APPDIR/Data/Work.note")" = "start $2" ] ||
        fail "$1: the note file holds: $(cat -A "$APPDIR/Data/Work.note")"
}

new_display() {
    desktop_stop
    desktop_start "${MEMLET_WM:-openbox}"
}

# ---- the display goes away -------------------------------------------------------------------
start_and_type TYPED
read -r xvfb _ <<<"$MEMLET_DESKTOP_PIDS"
kill -9 "$xvfb"  # a crash: the server leaves its lock files behind
wait "$xvfb" 2>/dev/null || true
rm -f "/tmp/.X${DISPLAY#:}-lock" "/tmp/.X11-unix/X${DISPLAY#:}"
ended || fail "the X server died and the program runs on"
# Qt's own status for a lost display; a crash on the way out would give another.
[ "$status" = 1 ] || fail "X server killed: exit status $status: $(cat "$APPDIR/stdout.log")"
note_holds "X server killed" TYPED
grep -q $'^CurrentNoteName=Work\r$' "$APPDIR/memlet.ini" || fail "X server killed: the name"
new_display

start_and_type KILLED
xdotool windowkill "$win"
ended || fail "xdotool windowkill: the program runs on"
[ "$status" = 1 ] || fail "xdotool windowkill: exit status $status: $(cat "$APPDIR/stdout.log")"
note_holds "xdotool windowkill" KILLED

# ---- the window manager closes the window ----------------------------------------------------
new_display
start_and_type ALTF4
xdotool key --clearmodifiers alt+F4
ended || fail "Alt+F4: the program runs on without its window"
[ "$status" = 0 ] || fail "Alt+F4: exit status $status"
note_holds "Alt+F4" ALTF4

start_and_type CLOSED
wmctrl -i -c "$win"
ended || fail "_NET_CLOSE_WINDOW: the program runs on without its window"
[ "$status" = 0 ] || fail "_NET_CLOSE_WINDOW: exit status $status"
note_holds "_NET_CLOSE_WINDOW" CLOSED

# The lock went with the process: the next start runs as the only copy.
memlet_start
xdotool search --all --pid "$MEMLET_PID" --name 'повторный запуск' >/dev/null 2>&1 &&
    fail "a start after the close was refused"
echo "ok"
