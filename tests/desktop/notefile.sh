#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The note's file in the real program: typing reaches it a short idle time after the last key,
# so a SIGKILL loses nothing typed before the pause; a change made to the file by another
# program while the note is open is shown and never written over; with unsaved typing both
# texts are kept.
# Under openbox and xfwm4 (MEMLET_WMS names others).
source "$(dirname "$0")/lib.sh"

crlf() { printf '%s\r\n' "$@"; }

prepare() {  # prepare NOTE_NAME: a data folder holding Alpha and NOTE_NAME, the latter remembered
    rm -rf "$APPDIR/Data"
    mkdir -p "$APPDIR/Data"
    crlf Alpha "$1" > "$APPDIR/Data/noteslist"
    crlf "[Options]" "CurrentNoteName=$1" > "$APPDIR/memlet.ini"
}

# The hidden strip and the shown window need not be the same X window: each look finds it anew.
window_width() { window_geometry "$(memlet_window)" | cut -d' ' -f3; }
window_shown() { [ "$(window_geometry "$(memlet_window)" | cut -d' ' -f1,3)" = "0 621" ]; }
window_hidden() { [ "$(window_width)" = 1 ]; }  # only the strip's line is on screen
slide_in() {
    wait_for window_hidden || fail "no hidden window to slide in"
    xdotool mousemove 0 540 click 1
    wait_for window_shown || fail "the window did not slide in"
    wait_long main_focused || fail "the shown window did not get the focus: $(focus_is)"
}
slide_out() {  # working in another program hides the window
    xdotool windowactivate "$other" 2>/dev/null || true
    wait_for window_hidden || fail "the window did not hide"
}
kill_memlet() {
    kill -9 "$MEMLET_PID"
    wait "$MEMLET_PID" 2>/dev/null || true
    MEMLET_PID=""
}

for wm in ${MEMLET_WMS:-openbox xfwm4}; do
    desktop_test_begin "$wm"
    other_window 200x200+1500+400

    # ---- autosave: type, pause, SIGKILL ----------------------------------------------------------
    prepare Work
    printf 'start' > "$APPDIR/Data/Work.note"
    memlet_start
    slide_in
    xdotool key --clearmodifiers ctrl+End
    xdotool type --delay 20 ' typed before the pause'
    # Saved a second after the typing stops.
    wait_for grep -qx 'start typed before the pause' "$APPDIR/Data/Work.note" || true
    shot notefile-$wm-autosave
    kill_memlet
    [ "$(cat "$APPDIR/Data/Work.note")" = 'start typed before the pause' ] \
        || fail "the killed program lost the typing: $(cat -A "$APPDIR/Data/Work.note")"
    echo "$wm: autosave: the text survived SIGKILL"

    # ---- another program changes the open note ---------------------------------------------------
    prepare Work
    printf 'start\r\n' > "$APPDIR/Data/Work.note"
    memlet_start
    slide_in
    printf 'from elsewhere\n' > "$APPDIR/Data/Work.note.new"
    mv "$APPDIR/Data/Work.note.new" "$APPDIR/Data/Work.note"
    sleep 1
    slide_out
    [ "$(cat "$APPDIR/Data/Work.note")" = 'from elsewhere' ] \
        || fail "the hide wrote over the other program's text: $(cat -A "$APPDIR/Data/Work.note")"
    # Shown again, the editor holds the new text: typing at its end saves both.
    slide_in
    shot notefile-$wm-reloaded
    xdotool key --clearmodifiers ctrl+End
    xdotool type --delay 20 'more'
    xdotool key --clearmodifiers ctrl+s
    wait_for grep -q 'more' "$APPDIR/Data/Work.note" || fail "Ctrl+S wrote nothing"
    [ "$(cat "$APPDIR/Data/Work.note")" = $'from elsewhere\nmore' ] \
        || fail "the editor did not show the new text: $(cat -A "$APPDIR/Data/Work.note")"
    echo "$wm: outside change: shown, never written over"

    # ---- the same with unsaved typing: both texts are kept -----------------------------------------
    xdotool type --delay 20 ' unsaved'
    printf 'theirs\n' > "$APPDIR/Data/Work.note"
    wait_for xdotool search --all --onlyvisible --pid "$MEMLET_PID" --name '^Memlet2$' \
        || fail "the user was not told"
    shot notefile-$wm-conflict
    box=$(xdotool search --all --onlyvisible --pid "$MEMLET_PID" --name '^Memlet2$' | head -1)
    xdotool windowactivate --sync "$box" key Return
    copies=$(ls "$APPDIR/Data" | grep -c 'конфликт.*\.note$' || true)
    [ "$copies" = 1 ] || fail "expected one conflict copy: $(ls "$APPDIR/Data")"
    copy=$(ls "$APPDIR/Data" | grep 'конфликт.*\.note$')
    [ "$(cat "$APPDIR/Data/$copy")" = $'from elsewhere\nmore unsaved' ] \
        || fail "the copy lost the typing: $(cat -A "$APPDIR/Data/$copy")"
    grep -q "^${copy%.note}"$'\r$' "$APPDIR/Data/noteslist" || fail "the copy is not listed"
    memlet_stop
    [ "$(cat "$APPDIR/Data/Work.note")" = 'theirs' ] \
        || fail "the other program's text was written over: $(cat -A "$APPDIR/Data/Work.note")"
    echo "$wm: conflict: both texts kept"

    desktop_test_cleanup
    trap - EXIT
    MEMLET_PID=""
done
echo "ok"
