#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program killed with SIGKILL again and again at random moments while it saves a note
# of 5 MB, by Ctrl+S and by the hide, alternating between two texts. After every kill the note
# file is exactly one of the two texts and memlet.ini is whole; the next start opens the note
# and saves again. QSaveFile's temporaries left by a kill are allowed, and counted.
#   killsave.sh [KILLS]   50 by default
source "$(dirname "$0")/../desktop/lib.sh"
KILLS=${1:-50}
desktop_test_begin openbox

note=$APPDIR/Data/Big.note
mkdir -p "$APPDIR/Data"
printf 'Big\r\nSmall\r\n' > "$APPDIR/Data/noteslist"
# About 5 MB; text B is text A with one letter in front.
awk 'BEGIN { for (i = 0; i < 125000; i++) printf "line %07d of the big note, text\r\n", i }' \
    > "$APPDIR/a.note"
{ printf 'x'; cat "$APPDIR/a.note"; } > "$APPDIR/b.note"
cp "$APPDIR/a.note" "$note"
settings=$'[Options]\r\nCurrentNoteName=Big\r\nDelayShow=50\r\nDelayHide=50\r\n'
want_settings="CurrentNoteName=Big DelayHide=50 DelayShow=50 FocusNoteOnSelect=1 FocusOnTrayClick=1 [Options] "

shown() { [ "$(window_geometry "$(memlet_window)" | cut -d' ' -f1,3)" = "0 621" ]; }
hidden() {
    local id
    id=$(memlet_window)
    [ -n "$id" ] && xwininfo -id "$id" | grep -q IsViewable && [ "$(window_geometry "$id" | cut -d' ' -f3)" != 621 ]
}
slide_in() {
    xdotool mousemove 0 540 click 1
    wait_for shown || fail "round $round: the window did not slide in"
}

# Saves in a loop until killed: the letter typed and taken away, each change saved.
save_by_ctrl_s() {
    while :; do
        xdotool key --clearmodifiers ctrl+Home x ctrl+s BackSpace ctrl+s
    done
}
save_by_hide() {
    while :; do
        xdotool key --clearmodifiers ctrl+Home x
        xdotool mousemove 1500 500 click 1              # elsewhere: the hide saves
        wait_for hidden || true
        xdotool mousemove 0 540 click 1
        wait_for shown || true
        xdotool key --clearmodifiers ctrl+Home Delete
        xdotool mousemove 1500 500 click 1
        wait_for hidden || true
        xdotool mousemove 0 540 click 1
        wait_for shown || true
    done
}

old=0 new=0 temporaries=0 in_startup=0
for round in $(seq 1 "$KILLS"); do
    # Each round starts from text A; the two focus keys are written again by each start.
    cp "$APPDIR/a.note" "$note"
    printf '%s' "$settings" > "$APPDIR/memlet.ini"
    if [ $((round % 5)) = 0 ]; then
        # Now and then the kill falls into the start-up, while it reads the note and writes the
        # settings file.
        (cd "$APPDIR" && exec ./memlet) >>"$APPDIR/stdout.log" 2>&1 &
        MEMLET_PID=$!
        sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
        in_startup=$((in_startup + 1))
    else
        memlet_start
        slide_in
        if [ $((round % 2)) = 0 ]; then save_by_ctrl_s & else save_by_hide & fi
        saver=$!
        TEST_PIDS=$saver
        # 0.2 to 2.2 s: some kills land between two saves, many inside one.
        sleep "$((RANDOM % 2)).$((RANDOM % 10))$((RANDOM % 10))"
        sleep 0.2
    fi
    kill -9 "$MEMLET_PID"
    wait "$MEMLET_PID" 2>/dev/null || true
    MEMLET_PID=""
    if [ -n "${saver:-}" ]; then
        kill "$saver" 2>/dev/null || true
        wait "$saver" 2>/dev/null || true
        saver="" TEST_PIDS=""
    fi
    if cmp -s "$note" "$APPDIR/a.note"; then
        old=$((old + 1))
    elif cmp -s "$note" "$APPDIR/b.note"; then
        new=$((new + 1))
    else
        fail "round $round: a torn note file of $(stat -c %s "$note") bytes"
    fi
    lines=$(tr -d '\r' < "$APPDIR/memlet.ini" | sort | tr '\n' ' ')
    case "$lines" in
        "$want_settings" | "CurrentNoteName=Big DelayHide=50 DelayShow=50 [Options] " | \
            "CurrentNoteName=Big DelayHide=50 DelayShow=50 FocusOnTrayClick=1 [Options] ") ;;
        *) fail "round $round: settings file: $(cat -A "$APPDIR/memlet.ini")" ;;
    esac
    left=$(find "$APPDIR/Data" "$APPDIR" -maxdepth 1 -type f \( -name 'Big.note.*' -o -name 'memlet.ini.*' \) | wc -l)
    temporaries=$((temporaries + left))
    find "$APPDIR/Data" "$APPDIR" -maxdepth 1 -type f \( -name 'Big.note.*' -o -name 'memlet.ini.*' \) -delete
done
echo "$KILLS kills ($in_startup during start-up): $old left the old text, $new the new one;" \
    "$temporaries QSaveFile temporaries left behind"

# With the faults over, a start opens the note and the next save point writes it.
memlet_start
round=last
slide_in
xdotool key --clearmodifiers ctrl+End
xdotool type 'after the kills'
xdotool mousemove 1500 500 click 1
wait_for hidden || fail "the last hide did not happen"
wait_for bash -c "tail -c 15 '$note' | grep -q 'after the kills'" \
    || fail "the save after the kills did not reach the file"
[ "$(grep -c 'memlet:' "$APPDIR/stdout.log")" = 0 ] || fail "$(cat "$APPDIR/stdout.log")"
echo ok
