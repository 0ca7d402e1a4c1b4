#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# After a box the keys go back to the window it came from: typing after OK lands in the note,
# and working in another program afterwards slides the window out. A notice that comes while
# the user types (another program changed the note) takes no key at all. Under openbox and xfwm4
# (MEMLET_WMS names others). A save that fails makes the box: the data folder is made
# immutable, which needs root.
source "$(dirname "$0")/lib.sh"

crlf() { printf '%s\r\n' "$@"; }
window_width() { window_geometry "$(memlet_window)" | cut -d' ' -f3; }
window_shown() { [ "$(window_width)" = 621 ]; }
window_hidden() { [ "$(window_width)" = 1 ]; }
active_is_memlet() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(memlet_window)" ]; }
unlock_data() { chattr -i "$APPDIR/Data" 2>/dev/null || true; }

probe=$(mktemp -d /tmp/memlet-immutable.XXXXXX)
if ! chattr +i "$probe" 2>/dev/null; then
    rmdir "$probe"
    echo "skipped: cannot make a folder immutable here (needs root on ext4, xfs or btrfs)"
    exit 0
fi
chattr -i "$probe" && rmdir "$probe"

# answer_box HOW: OK by the Return key or by a click on the box's button.
answer_box() {
    local box=$1
    if [ "$2" = key ]; then
        xdotool key --window "$box" Return 2>/dev/null || true
        wait_for bash -c "[ -z \"\$(xdotool search --all --onlyvisible --pid $MEMLET_PID --name '^Memlet2$')\" ]" ||
            xdotool windowactivate --sync "$box" key Return
    else
        local x y w h
        read -r x y w h < <(window_geometry "$box")
        # The one OK button sits at the bottom right of the box.
        xdotool mousemove $((x + w - 50)) $((y + h - 22)) click 1
    fi
    wait_for bash -c "[ -z \"\$(xdotool search --all --onlyvisible --pid $MEMLET_PID --name '^Memlet2$')\" ]" ||
        fail "$wm/$2: the box did not close"
}

for wm in ${MEMLET_WMS:-openbox xfwm4}; do
    desktop_test_begin "$wm"
    trap 'unlock_data; desktop_test_cleanup' EXIT
    other_window 200x200+1500+400
    mkdir -p "$APPDIR/Data"
    crlf Work >"$APPDIR/Data/noteslist"
    crlf "[Options]" "CurrentNoteName=Work" >"$APPDIR/memlet.ini"
    printf 'start' >"$APPDIR/Data/Work.note"
    memlet_start

    for how in key click; do
        wait_for window_hidden || fail "$wm/$how: not hidden"
        xdotool mousemove 0 540 click 1
        wait_for window_shown || fail "$wm/$how: the window did not slide in"
        wait_long active_is_memlet || fail "$wm/$how: the shown window is not active"
        settle
        xdotool key --clearmodifiers ctrl+End
        chattr +i "$APPDIR/Data"
        xdotool key --clearmodifiers ctrl+s
        wait_for box_up || fail "$wm/$how: a failing save showed no box"
        box=$(error_box)
        shot "boxfocus-$wm-$how-box"
        answer_box "$box" "$how"
        unlock_data

        # The keys are the note's again: typed text reaches it.
        wait_for active_is_memlet ||
            fail "$wm/$how: after OK the active window is $(xdotool getactivewindow 2>/dev/null), not the note's window $(memlet_window)"
        xdotool type --delay 20 " after-$how"
        xdotool key --clearmodifiers ctrl+s
        wait_for grep -q "after-$how" "$APPDIR/Data/Work.note" ||
            fail "$wm/$how: the keys typed after OK did not reach the note: $(cat "$APPDIR/Data/Work.note")"

        # Working elsewhere then slides the window out, a click as well as an activation.
        xdotool mousemove 1600 500 click 1
        wait_for window_hidden || fail "$wm/$how: a click into another program left the window shown"
        echo "$wm/$how: the keys came back after OK, and leaving slid the window out"
    done

    # A notice that comes while the user types takes no key: a sentence typed across the
    # conflict is whole in the copy and the note.
    wait_for window_hidden || fail "$wm/notice: not hidden"
    xdotool mousemove 0 540 click 1
    wait_for window_shown || fail "$wm/notice: the window did not slide in"
    wait_long active_is_memlet || fail "$wm/notice: the shown window is not active"
    xdotool key --clearmodifiers ctrl+End
    words="one two three four five six seven eight nine ten"
    (sleep 0.5; printf 'theirs' >"$APPDIR/Data/Work.note.new" &&
        mv "$APPDIR/Data/Work.note.new" "$APPDIR/Data/Work.note") &
    writer=$!
    xdotool type --delay 100 " $words"
    wait "$writer"
    wait_for box_up ||
        fail "$wm/notice: the user was not told of the conflict"
    shot "boxfocus-$wm-notice"
    active_is_memlet || fail "$wm/notice: the notice took the focus: $(xdotool getactivewindow)"
    xdotool key --clearmodifiers ctrl+s
    # The keys before the change are in the copy, those after it follow the other program's
    # text: together they are the sentence, once the save has written it.
    sentence_kept() {
        copy=$(ls "$APPDIR/Data" | grep 'конфликт.*\.note$' | head -1)
        [ -n "$copy" ] || return 1
        before=$(cat "$APPDIR/Data/$copy")
        after=$(cat "$APPDIR/Data/Work.note")
        [ "${before#start after-key after-click}${after#theirs}" = " $words" ]
    }
    wait_for sentence_kept || {
        [ -n "$copy" ] || fail "$wm/notice: no conflict copy: $(ls "$APPDIR/Data")"
        fail "$wm/notice: keys were lost: the copy holds \"$before\", the note \"$after\""
    }
    echo "$wm/notice: no key was lost to the notice"

    desktop_test_cleanup
    trap - EXIT
    MEMLET_PID=""
done
echo ok
