#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A request to end is never lost, also while a real box blocks in its own event loop: a second
# copy that shows another box during its start-up still ends after the warning; SIGTERM, SIGHUP
# or SIGINT while a start-up box is up ends the program at once; a signal while a box of the
# running program is up ends it with the note saved.
source "$(dirname "$0")/lib.sh"
desktop_test_begin openbox
WARNING='^Memlet 2: повторный запуск $'
ERRORBOX='^Memlet2$'

crlf() { printf '%s\r\n' "$@"; }

mkdir -p "$APPDIR/Data"
crlf Work > "$APPDIR/Data/noteslist"
printf 'work' > "$APPDIR/Data/Work.note"
# A bad colour in the remembered note's look file: a box at every start on memlet.ini.
crlf "[Options]" "BkColor=white" > "$APPDIR/Data/Work.ini"
crlf "[Options]" "CurrentNoteName=Work" > "$APPDIR/memlet.ini"
# A settings file that refuses every write: a box at the first write of the start-up.
mkdir -p "$APPDIR/ro.ini"

start_copy() {  # start_copy [ARG]: sets COPY
    (cd "$APPDIR" && exec ./memlet "$@") >>"$APPDIR/copies.log" 2>&1 &
    COPY=$!
    TEST_PIDS="$TEST_PIDS $COPY"
}

# Waits for a box of COPY with this title, and presses OK on it.
answer() {  # answer TITLE LABEL
    local box try
    # A window found as it goes away (Qt replaces a box's first native window) is looked up
    # again rather than ending the test with xdotool's BadWindow.
    for try in 1 2 3 4 5; do
        wait_for xdotool search --all --onlyvisible --pid "$COPY" --name "$1" || fail "$2: no box"
        box=$(xdotool search --all --onlyvisible --pid "$COPY" --name "$1" | head -1)
        xdotool windowactivate --sync "$box" key Return 2>/dev/null && return 0
    done
    fail "$2: the box went away each time it was to be answered"
}

ends_soon() { ends_within 3 "$COPY"; }

# ---- a second copy with a box after its warning ----------------------------------------------
# The first copy runs on its own settings file, without a note and so without a box.
start_copy first
first=$COPY
MEMLET_PID=$first
wait_for memlet_mapped || fail "the first copy did not start"

start_copy
answer "$WARNING" "second copy, bad colour"
answer "$ERRORBOX" "second copy, bad colour"
ends_soon || fail "a second copy whose start-up showed a box after the warning keeps running"

start_copy ro
answer "$WARNING" "second copy, refused write"
answer "$ERRORBOX" "second copy, refused write"
ends_soon || fail "a second copy whose settings write was refused keeps running"
kill -0 "$first" || fail "the first copy ended"
kill "$first"
wait "$first" 2>/dev/null || true
MEMLET_PID=""

# ---- a signal while a start-up box is up ----------------------------------------------------
for row in "TERM bad colour" "HUP bad colour" "INT refused write"; do
    read -r signal setup <<<"$row"
    if [ "$setup" = "bad colour" ]; then start_copy; else start_copy ro; fi
    wait_for xdotool search --all --onlyvisible --pid "$COPY" --name "$ERRORBOX" ||
        fail "SIG$signal, $setup: no start-up box"
    [ "$signal" = TERM ] && shot startup-box
    kill -"$signal" "$COPY"
    ends_soon || fail "SIG$signal while a start-up box ($setup) is up: the program runs on"
    # An orderly end through Exit; the signal's own default would give 128 + its number.
    [ "$status" = 0 ] || fail "SIG$signal, $setup: exit status $status"
    [ "$(cat "$APPDIR/Data/Work.note")" = work ] || fail "SIG$signal, $setup: the note changed"
done

# ---- a signal while a box of the running program is up -----------------------------------------
# Ctrl+S into a full file system shows its box; the user makes room, and the log-out's SIGTERM
# comes while the box is still up. Needs a mount; skipped where that is not allowed.
FULLFS=$APPDIR/full
cleanup_full() {
    if [ -n "$FULLFS" ]; then umount "$FULLFS" 2>/dev/null || true; fi
    desktop_test_cleanup
}
trap cleanup_full EXIT
mkdir -p "$FULLFS"
if mount -t tmpfs -o size=256k tmpfs "$FULLFS" 2>/dev/null; then
    crlf Full > "$FULLFS/noteslist"
    printf 'full' > "$FULLFS/Full.note"
    crlf "[Options]" "DataDir=full" "CurrentNoteName=Full" > "$APPDIR/memlet.ini"
    dd if=/dev/zero of="$FULLFS/filler" bs=4k 2>/dev/null || true
    memlet_start
    COPY=$MEMLET_PID
    memlet_type_shown ' typed'
    xdotool key --clearmodifiers ctrl+s
    wait_for xdotool search --all --onlyvisible --pid "$COPY" --name "$ERRORBOX" ||
        fail "no box for the full file system"
    rm -f "$FULLFS/filler"
    kill -TERM "$COPY"
    ends_soon || fail "SIGTERM while a box of the running program is up: the program runs on"
    MEMLET_PID=""
    [ "$status" = 0 ] || fail "SIGTERM with a box up: exit status $status"
    [ "$(cat "$FULLFS/Full.note")" = "full typed" ] ||
        fail "SIGTERM with a box up: the note holds $(cat -A "$FULLFS/Full.note")"
    umount "$FULLFS"
    FULLFS=""
else
    echo "skipped: no tmpfs mount allowed here"
    FULLFS=""
fi
echo "ok"
