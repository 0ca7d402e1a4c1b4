#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A removed note comes back, in the real program under openbox with the desktop's trash (gio
# with its trash backend on the session bus): "Удалить с файлами" moves the files to the trash,
# `gio trash --restore` puts them back where they were, under their own names (Cyrillic, blanks,
# "%"), and the list shows the note with its text. After "Удалить запись", adding the name again
# opens its text, and the autosave after the next key keeps it.
source "$(dirname "$0")/lib.sh"
desktop_test_begin "${MEMLET_WM:-openbox}"

command -v gio >/dev/null || fail "no gio (libglib2.0-bin)"
# gio prints names as they are only in a UTF-8 locale.
gio() { LC_ALL=C.UTF-8 command gio "$@"; }
crlf() { printf '%s\r\n' "$@"; }
other='Список дел 50%'
mkdir -p "$APPDIR/Data"
crlf todo "$other" >"$APPDIR/Data/noteslist"
printf 'fix the bike' >"$APPDIR/Data/todo.note"
crlf "[Options]" "FontSize=14" >"$APPDIR/Data/todo.ini"
printf 'молоко' >"$APPDIR/Data/$other.note"
crlf "[Options]" "CurrentNoteName=todo" >"$APPDIR/memlet.ini"
# The trash the session's file manager uses is the one below XDG_DATA_HOME.
[ "$(gio trash --list 2>&1)" = "" ] || fail "no empty trash to start with: $(gio trash --list 2>&1)"

# The letter pick types below.
keep_letters es:ES
memlet_start
win=$(memlet_slide_in 0 540) || fail "the window did not slide in: $(window_geometry "$(memlet_window)")"
wait_long memlet_focused "$win" || fail "the shown window never got the keyboard focus: $(focus_is)"
settle
notes_page "$win"
type_text() { xdotool type --delay 80 "$1"; settle; }

# ---- Удалить с файлами, then the trash puts both notes back ----------------------------------
choose 3 2  # Удалить с файлами: todo, the open note
expect_list "$other" "after removing todo with its files"
[ ! -e "$APPDIR/Data/todo.note" ] || fail "todo.note is still in the data folder"
pick С
choose 3 2  # and the other one
expect_list "" "after removing '$other' with its files"
shot restore-removed
# What the trash says of them: their places, spelled as the data folder has them (gio writes
# the bytes of names outside ASCII as \xHH).
trashed=$(gio trash --list 2>&1) || fail "gio cannot list the trash: $trashed"
places=$(printf '%b\n' "$(cut -f2 <<<"$trashed")")
for name in todo.note todo.ini "$other.note"; do
    # Not a pipe into grep -q: under pipefail a writer that grep leaves early fails the check.
    grep -qxF "$APPDIR/Data/$name" <<<"$places" ||
        fail "the trash does not name $APPDIR/Data/$name: $trashed"
done
# todo as the issue's user restored it. gio 2.74's --restore writes each byte of a name outside
# ASCII as the four characters \xHH (its own trashed files too): the other note is put back as a
# file manager does it, moved to the place the trash read from its info file.
while IFS=$'\t' read -r uri place; do
    place=$(printf '%b' "$place")
    if [ "$place" = "$APPDIR/Data/$other.note" ]; then
        gio move "$uri" "$place" || fail "gio could not move $uri back to $place"
    else
        gio trash --restore "$uri" || fail "gio could not restore $uri"
    fi
done <<<"$trashed"
[ "$(cat "$APPDIR/Data/todo.note")" = 'fix the bike' ] || fail "todo.note did not come back"
[ "$(cat "$APPDIR/Data/$other.note")" = 'молоко' ] || fail "'$other.note' did not come back"
[ -e "$APPDIR/Data/todo.ini" ] || fail "todo.ini did not come back"
expect_list "todo,$other" "after the restore"
shot restore-restored
# The restored note opens with its text: typing goes after it and the autosave keeps both.
pick t
page_click 300 $((28 + 32 + 100))  # into the editor (Note)
xdotool key --clearmodifiers ctrl+End
type_text ' again'
expect_note todo 'fix the bike again' "typing into the restored note"

# ---- Удалить запись, then the name added again -----------------------------------------------
choose 3 1  # Удалить запись
expect_list "$other" "after removing the entry todo"
expect_note todo 'fix the bike again' "the removal of the entry"
shot restore-placeholder
# Not listed again by itself: at the next start neither.
memlet_stop
memlet_start
win=$(memlet_slide_in 0 540) || fail "the window did not slide in the second time"
wait_long memlet_focused "$win" || fail "the shown window never got the keyboard focus: $(focus_is)"
settle
notes_page "$win"
expect_list "$other" "after the next start"
choose 1  # Добавить...
type_text 'todo'
xdotool key Return
settle
expect_list "todo,$other" "after adding todo again"
shot restore-readded
xdotool key --clearmodifiers ctrl+End
type_text '!'
# No Ctrl+S: the autosave a second after the key writes what the editor holds.
expect_note todo 'fix the bike again!' "typing after adding the name again"
memlet_stop
expect_note todo 'fix the bike again!' "the end"
echo "ok"
