#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Another writer of the data folder (a second copy on the same folder, a sync tool) changes
# "noteslist" while the program runs: the name it adds shows in the list at once and opens with
# its text, and a note added here afterwards keeps it. The writer rewrites the list in place
# and pauses half-way, as a slow sync tool does; the program sees the half-written list first.
# Two copies cannot run on one settings file, so the writer is this script.
source "$(dirname "$0")/lib.sh"
desktop_test_begin "${MEMLET_WM:-openbox}"

crlf() { printf '%s\r\n' "$@"; }
mkdir -p "$APPDIR/Data"
crlf Work Zeta >"$APPDIR/Data/noteslist"
printf 'work' >"$APPDIR/Data/Work.note"
printf 'zeta' >"$APPDIR/Data/Zeta.note"
# Its file is there already, not listed (an entry removed here, or the file synced before its
# list): only the list tells that it is a note again.
printf 'old' >"$APPDIR/Data/Theirs.note"
crlf "[Options]" "CurrentNoteName=Work" >"$APPDIR/memlet.ini"
memlet_start
win=$(memlet_slide_in 0 540) || fail "the window did not slide in: $(window_geometry "$(memlet_window)")"
wait_long memlet_focused "$win" || fail "the shown window never got the keyboard focus: $(focus_is)"
settle
notes_page "$win"

# ---- the other writer: the note's new text put in place, then the list rewritten in place ----
printf 'from elsewhere' >"$APPDIR/Data/.Theirs.note.sync"
mv "$APPDIR/Data/.Theirs.note.sync" "$APPDIR/Data/Theirs.note"
{
    printf 'Theirs\r\nWo'
    sleep 0.6  # the program looks meanwhile
    printf 'rk\r\nZeta\r\n'
} >"$APPDIR/Data/noteslist"
# The watch reads the list 100 ms after its last change: nothing to see from outside until then.
sleep 0.5
settle

# The name shows and opens: "T" picks it (nothing else begins so), typing goes into its text.
pick T
page_click 300 $((28 + 32 + 100))  # into the editor
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 60 ' here'
xdotool key --clearmodifiers ctrl+s
expect_note Theirs 'from elsewhere here' "the other writer's note picked and typed into"
expect_note Work 'work' "the note open before"
[ "$(noteslist)" = "Theirs,Work,Zeta" ] || fail "reading the list wrote it: '$(noteslist)'"
shot listshare-theirs

# ---- a note added here keeps the other writer's names ----------------------------------------
choose 1  # Добавить...
xdotool type --delay 80 'Mine'
xdotool key Return
settle
expect_list "Mine,Theirs,Work,Zeta" "after adding Mine"

# ---- the other writer removes a name: it goes from the list, this copy's add stays -----------
crlf Mine Theirs Work >"$APPDIR/Data/.noteslist.sync"
mv "$APPDIR/Data/.noteslist.sync" "$APPDIR/Data/noteslist"
sleep 0.5
settle
pick Z  # no Zeta any more: the selection stays on Mine, typing goes there
page_click 300 $((28 + 32 + 100))
xdotool type --delay 60 'mine'
xdotool key --clearmodifiers ctrl+s
expect_note Mine 'mine' "typing after Zeta went"
expect_note Zeta 'zeta' "the removed entry's file"
memlet_stop
expect_list "Mine,Theirs,Work" "at the end"
echo "ok"
