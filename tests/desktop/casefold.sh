#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The data folder on a stick's file system, which ignores letter case and refuses some
# characters in names: a loop-mounted exFAT image (FAT where exFAT cannot be mounted, exFAT
# through FUSE where the kernel has neither). A name whose file would be another note's file
# ("ideas" beside "Ideas") is refused, its reason in a box, and the other note keeps its text; a name the file system refuses ('"') is told when its save fails, and the user can still
# pick another note, hide the window and end the program. Mounting needs root: elsewhere, and
# where no image can be mounted, the test is skipped (exit 77) and says what failed.
source "$(dirname "$0")/lib.sh"
part=${1:?case or refused}

skip() {
    echo "skipped: $*"
    exit 77
}
[ "$(id -u)" = 0 ] || skip "mounting a file system image needs root"
desktop_test_begin "${MEMLET_WM:-openbox}"

stick=$APPDIR/stick
image=$APPDIR/stick.img
loop=""
unmount_stick() {
    if mountpoint -q "$stick" 2>/dev/null; then umount "$stick" || umount -l "$stick" || true; fi
    if [ -n "$loop" ]; then losetup -d "$loop" 2>/dev/null || true; fi
    loop=""
}
trap 'unmount_stick; desktop_test_cleanup' EXIT
mkdir -p "$stick"
truncate -s 16M "$image"
# try_mount WHAT MKFS MOUNT...: makes the file system and mounts it; what failed goes to $tried.
tried=""
try_mount() {
    local what=$1 mkfs=$2 out
    shift 2
    if ! command -v "$mkfs" >/dev/null; then
        tried="$tried; $what: no $mkfs"
        return 1
    fi
    if ! out=$("$mkfs" "$image" 2>&1); then
        tried="$tried; $what: $mkfs failed: $(tail -1 <<<"$out")"
        return 1
    fi
    # Not in a subshell: the loop device's name is kept for the unmount.
    if ! "$@" >"$APPDIR/mount.log" 2>&1; then
        tried="$tried; $what: $* failed: $(tr '\n' ' ' <"$APPDIR/mount.log")"
        unmount_stick
        return 1
    fi
    fs=$what
}
fuse_mount() {
    command -v mount.exfat-fuse >/dev/null || { echo "no mount.exfat-fuse (exfat-fuse)"; return 1; }
    [ -c /dev/fuse ] || { echo "no /dev/fuse"; return 1; }
    # FUSE's exFAT wants a block device: the image on a loop device.
    loop=$(losetup -f --show "$image") || return 1
    mount.exfat-fuse "$loop" "$stick"
}
try_mount exfat mkfs.exfat mount -t exfat -o loop "$image" "$stick" ||
    try_mount vfat mkfs.vfat mount -t vfat -o loop "$image" "$stick" ||
    try_mount "exfat (FUSE)" mkfs.exfat fuse_mount ||
    skip "no exFAT or FAT image could be mounted${tried}"
echo "the data folder is on $fs ($(findmnt -n -o FSTYPE "$stick"))"

crlf() { printf '%s\r\n' "$@"; }
crlf Other >"$stick/noteslist"
printf 'other' >"$stick/Other.note"
crlf "[Options]" "DataDir=stick" >"$APPDIR/memlet.ini"
# Where typing no file could take may end up.
export HOME=$APPDIR/home
mkdir -p "$HOME"
# The data folder's files as the test reads them.
ln -s stick "$APPDIR/Data"

# Closes the box (or notice) that is up by a click on its one button, at its bottom right: a
# notice takes no focus, so no key reaches it.
close_box() {
    local box x y w h
    box=$(error_box)
    [ -n "$box" ] || return 0
    read -r x y w h < <(window_geometry "$box")
    xdotool mousemove $((x + w - 50)) $((y + h - 22)) click 1
    wait_for bash -c "! xdotool search --all --onlyvisible --pid $MEMLET_PID --name '^Memlet2\$' | grep -qx $box" ||
        fail "$1: the box did not close"
}
# Every box that comes up within a moment, closed one after another; how many in $boxes.
close_boxes() {
    boxes=0
    while WAIT_TRIES=20 wait_for box_up && [ "$boxes" -lt 5 ]; do
        close_box "$1"
        boxes=$((boxes + 1))
        settle
    done
}

memlet_start
win=$(memlet_slide_in 0 540) || fail "the window did not slide in: $(window_geometry "$(memlet_window)")"
wait_long memlet_focused "$win" || fail "the shown window never got the keyboard focus: $(focus_is)"
settle
notes_page "$win"

case $part in
case)
    choose 1  # Добавить...
    xdotool type --delay 80 'Ideas'
    xdotool key Return
    settle
    expect_list "Ideas,Other" "after adding Ideas"
    page_click 300 $((28 + 32 + 100))  # into the editor
    xdotool type --delay 60 'big idea'
    xdotool key --clearmodifiers ctrl+s
    expect_note Ideas 'big idea' "typing into Ideas"
    choose 1
    xdotool type --delay 80 'ideas'
    # The confirm button stays off: Enter shows the reason in a box (its words:
    # NotesModelTest.ANameWhoseFileIsAnotherNotesFileCannotBeNew).
    xdotool key Return
    # The check asks the file system, through FUSE a daemon of its own on a loaded machine.
    wait_long box_up ||
        fail "$fs: \"ideas\" beside \"Ideas\" was taken: noteslist is '$(noteslist)', Ideas.note holds '$(note_text Ideas)'"
    shot casefold-refused
    close_box "the refusal"
    # The keys are back in the name panel: Escape closes it unchanged.
    wait_for main_focused || fail "after the box the keys did not come back: $(focus_is)"
    settle
    xdotool key Escape
    settle
    expect_list "Ideas,Other" "after \"ideas\" was refused"
    expect_note Ideas 'big idea' "after \"ideas\" was refused"
    [ "$(ls "$stick" | grep -ci '^ideas\.note$')" = 1 ] || fail "the stick holds: $(ls "$stick")"
    memlet_stop
    expect_note Ideas 'big idea' "at the end"
    echo "$fs: \"ideas\" was refused, Ideas kept its text"
    ;;
refused)
    choose 1
    xdotool type --delay 80 'say "hi"'
    xdotool key Return
    settle
    expect_list 'Other,say "hi"' 'after adding say "hi"'
    page_click 300 $((28 + 32 + 100))
    xdotool type --delay 60 'typed'
    xdotool key --clearmodifiers ctrl+s
    wait_for box_up || fail "$fs: a save that the file system refused showed no box"
    shot casefold-unsaved
    close_box "the refused save"
    # Whatever the save's failure, the user is not trapped: every way out is tried, and all
    # that fail are told together. Boxes and notices on the way are fine.
    traps=()
    pick O
    close_boxes "the pick"
    page_click 300 $((28 + 32 + 100))
    xdotool key --clearmodifiers ctrl+End
    xdotool type --delay 60 ' more'
    xdotool key --clearmodifiers ctrl+s
    wait_for bash -c "[ \"\$(cat '$stick/Other.note')\" = 'other more' ]" ||
        traps+=("Other could not be picked and typed into: Other.note holds '$(note_text Other)'")
    close_boxes "after the pick"
    window_hidden() { [ "$(window_geometry "$(memlet_window)" | cut -d' ' -f3)" = 1 ]; }
    other_window 200x200+1500+400
    xdotool mousemove 1600 500 click 1
    close_boxes "the hide"
    wait_for window_hidden || traps+=("a click into another program left the window shown")
    kill "$MEMLET_PID"
    ends_within 10 "$MEMLET_PID" || traps+=("SIGTERM did not end the program")
    MEMLET_PID=""
    # The typing that no file on the stick could take is somewhere: a copy, or the home folder.
    kept=$(grep -rlF typed "$stick" "$HOME" 2>/dev/null | head -1 || true)
    [ -n "$kept" ] || traps+=("the typing is in no file: $(ls -A "$stick" "$HOME" | tr '\n' ' ')")
    [ ${#traps[@]} = 0 ] || fail "$fs: after a save the file system refused: $(printf '%s; ' "${traps[@]}")"
    echo "$fs: the refused save was told; another note, the hide and the end still worked; the typing is in $kept"
    ;;
*) fail "no part $part" ;;
esac
