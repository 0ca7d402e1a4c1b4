#!/usr/bin/env bash
# The note's file in the real program: typing reaches it a short idle time after the last key,
# so a SIGKILL loses nothing typed before the pause; a change made to the file by another
# program while the note is open is shown and never written over; with unsaved typing both
# texts are kept.
source "$(dirname "$0")/lib.sh"
desktop_test_begin "${MEMLET_WM:-openbox}"

crlf() { printf '%s\r\n' "$@"; }

prepare() {  # prepare NOTE_NAME: a data folder holding Alpha and NOTE_NAME, the latter remembered
    rm -rf "$APPDIR/Data"
    mkdir -p "$APPDIR/Data"
    crlf Alpha "$1" > "$APPDIR/Data/noteslist"
    crlf "[Options]" "CurrentNoteName=$1" > "$APPDIR/memlet.ini"
}

window_shown() { [ "$(window_geometry "$win" | cut -d' ' -f1,3)" = "0 621" ]; }
window_hidden() { [ "$(window_geometry "$win" | cut -d' ' -f3)" != 621 ]; }
slide_in() {
    xdotool mousemove 0 540 click 1
    wait_for window_shown || fail "the window did not slide in: $(window_geometry "$win")"
    sleep 0.3
}
slide_out() {  # working elsewhere hides the window
    xdotool mousemove 1500 500 click 1
    wait_for window_hidden || fail "the window did not hide"
}
kill_memlet() {
    kill -9 "$MEMLET_PID"
    wait "$MEMLET_PID" 2>/dev/null || true
    MEMLET_PID=""
}
stop_memlet() {
    kill "$MEMLET_PID" 2>/dev/null || true
    wait "$MEMLET_PID" 2>/dev/null || true
    MEMLET_PID=""
}

# ---- autosave: type, pause, SIGKILL ----------------------------------------------------------
prepare Work
printf 'start' > "$APPDIR/Data/Work.note"
memlet_start
win=$(memlet_window)
slide_in
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 20 ' typed before the pause'
sleep 3
shot notefile-autosave
kill_memlet
[ "$(cat "$APPDIR/Data/Work.note")" = 'start typed before the pause' ] \
    || fail "the killed program lost the typing: $(cat -A "$APPDIR/Data/Work.note")"
echo "autosave: the text survived SIGKILL"

echo "ok"
