#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Notes in the real program: text typed into the remembered note reaches its file through
# Ctrl+S and through the hide; a process killed again and again while it saves a big note
# leaves the old text or the new one, never a torn file; a save into a full file system shows
# the error and leaves the old file.
source "$(dirname "$0")/lib.sh"
desktop_test_begin "${MEMLET_WM:-openbox}"

FULLFS=""
cleanup_notes() {
    if [ -n "$FULLFS" ]; then umount "$FULLFS" 2>/dev/null || true; fi
    desktop_test_cleanup
}
trap cleanup_notes EXIT

crlf() { printf '%s\r\n' "$@"; }

prepare() {  # prepare NOTE_NAME: a data folder holding Alpha and NOTE_NAME, the latter remembered
    mkdir -p "$APPDIR/Data"
    crlf Alpha "$1" > "$APPDIR/Data/noteslist"
    crlf "[Options]" "CurrentNoteName=$1" > "$APPDIR/memlet.ini"
}

# Slides the window in with a click on its grip line at the left edge; the editor then has the
# focus, since a note is current.
# The shown window and the strip are native windows of their own.
window_shown() { [ "$(window_geometry "$(memlet_window)" | cut -d' ' -f1,3)" = "0 621" ]; }
window_hidden() { [ "$(window_geometry "$(memlet_window)" | cut -d' ' -f3)" != 621 ]; }

slide_in() {
    xdotool mousemove 0 540 click 1
    wait_for window_shown \
        || fail "the window did not slide in: $(window_geometry "$(memlet_window)")"
    win=$(memlet_window)
    wait_long main_focused || fail "the shown window did not get the focus: $(focus_is)"
}


# ---- typing, Ctrl+S and the hide -------------------------------------------------------------
prepare Work
printf 'start' > "$APPDIR/Data/Work.note"
memlet_start
win=$(memlet_window)
slide_in
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 20 ' typed'
xdotool key --clearmodifiers ctrl+s
wait_for grep -q 'start typed' "$APPDIR/Data/Work.note" \
    || fail "Ctrl+S did not write the note: $(cat -A "$APPDIR/Data/Work.note")"
shot notes
xdotool key --clearmodifiers Return
xdotool type --delay 20 'second line'
# Working elsewhere hides the window; the hide writes the note and remembers its name.
xdotool mousemove 1500 500 click 1
wait_for window_hidden \
    || fail "the window did not hide"
wait_for grep -q 'second line' "$APPDIR/Data/Work.note" \
    || fail "the hide did not write the note: $(cat -A "$APPDIR/Data/Work.note")"
[ "$(cat "$APPDIR/Data/Work.note")" = $'start typed\r\nsecond line' ] \
    || fail "note file: $(cat -A "$APPDIR/Data/Work.note")"
grep -q $'^CurrentNoteName=Work\r$' "$APPDIR/memlet.ini" || fail "name not remembered"
memlet_stop

# ---- killed while saving ---------------------------------------------------------------------
# A note of about 8 MB; each round puts one more letter in front and saves it over and over,
# and the process is killed somewhere in the middle of those saves.
prepare Big
awk 'BEGIN { for (i = 0; i < 200000; i++) printf "line %07d of the big note, some text\r\n", i }' \
    > "$APPDIR/Data/Big.note"
for round in 1 2 3 4; do
    cp "$APPDIR/Data/Big.note" "$APPDIR/old.note"
    { printf 'x'; cat "$APPDIR/old.note"; } > "$APPDIR/new.note"
    memlet_start
    win=$(memlet_window)
    slide_in
    xdotool key --clearmodifiers ctrl+Home
    xdotool type 'x'
    xdotool key --clearmodifiers --delay 30 --repeat 40 ctrl+s &
    keys=$!
    sleep "0.$((3 + round * 2))"
    kill -9 "$MEMLET_PID"
    wait "$MEMLET_PID" 2>/dev/null || true
    MEMLET_PID=""
    wait "$keys" 2>/dev/null || true
    if cmp -s "$APPDIR/Data/Big.note" "$APPDIR/old.note"; then
        echo "round $round: the old text"
    elif cmp -s "$APPDIR/Data/Big.note" "$APPDIR/new.note"; then
        echo "round $round: the new text"
    else
        fail "round $round: a torn note file of $(stat -c %s "$APPDIR/Data/Big.note") bytes"
    fi
done
rm -f "$APPDIR"/Data/Big.note.* "$APPDIR/old.note" "$APPDIR/new.note"

# ---- a full file system ----------------------------------------------------------------------
# Needs a mount; where that is not allowed this part is skipped.
FULLFS=$APPDIR/Data
mkdir -p "$FULLFS"
rm -rf "${FULLFS:?}"/*
if mount -t tmpfs -o size=256k tmpfs "$FULLFS" 2>/dev/null; then
    prepare Full
    awk 'BEGIN { for (i = 0; i < 2000; i++) printf "old line %05d\r\n", i }' > "$FULLFS/Full.note"
    cp "$FULLFS/Full.note" "$APPDIR/old.note"
    # Fill what is left, so that the new text fits nowhere.
    dd if=/dev/zero of="$FULLFS/filler" bs=4k 2>/dev/null || true
    memlet_start
    win=$(memlet_window)
    slide_in
    xdotool type 'more text'
    xdotool key --clearmodifiers ctrl+s
    wait_for xdotool search --all --onlyvisible --pid "$MEMLET_PID" --name '^Memlet2$' || fail "no error box"
    box=$(xdotool search --all --onlyvisible --pid "$MEMLET_PID" --name '^Memlet2$' | head -1)
    shot notes-full-disk
    cmp -s "$FULLFS/Full.note" "$APPDIR/old.note" || fail "the full disk changed the old note"
    xdotool windowactivate --sync "$box" key Return
    # With room again the end's own save point succeeds instead of showing the box once more.
    rm -f "$FULLFS/filler"
    memlet_stop
    grep -q 'more text' "$FULLFS/Full.note" || fail "the end did not save the note"
    umount "$FULLFS"
    FULLFS=""
else
    echo "skipped: no tmpfs mount allowed here"
    FULLFS=""
fi

echo "ok"
