#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The history in the real program: text typed and autosaved, then lost to a select-all and one
# key, comes back through the editor menu's "История…" and the history panel, and is on disk
# again after the next autosave. The panel's screenshot is history.png.
source "$(dirname "$0")/lib.sh"
desktop_test_begin "${MEMLET_WM:-openbox}"

mkdir -p "$APPDIR/Data"
printf 'Work\r\n' > "$APPDIR/Data/noteslist"
printf '[Options]\r\nCurrentNoteName=Work\r\n' > "$APPDIR/memlet.ini"
printf 'first line' > "$APPDIR/Data/Work.note"
note_is() { [ "$(cat "$APPDIR/Data/Work.note")" = "$1" ]; }

memlet_start
memlet_type_shown $'\rsecond line'
wait_for note_is $'first line\r\nsecond line' \
    || fail "the autosave did not write the typing: $(cat -A "$APPDIR/Data/Work.note")"

# The slip: everything selected and one key over it, autosaved a second later.
xdotool key --clearmodifiers ctrl+a
xdotool type x
wait_for note_is x || fail "the slip was not autosaved: $(cat -A "$APPDIR/Data/Work.note")"
ls "$APPDIR/Data/.history/Work/"*Z.txt >/dev/null 2>&1 || fail "no version was kept"

# The editor's menu, where the pointer is over the editor; "История…" is its last item.
read -r wx wy _ _ < <(window_geometry "$(memlet_window)")
xdotool mousemove $((wx + 300)) $((wy + 250)) click 3
wait_for memlet_popup || fail "the editor's menu did not open"
xdotool key --clearmodifiers Up Return
wait_for no_popup || fail "the editor's menu stayed open"
settle
shot history
# The newest version is selected once the panel has listed and read it (off the window's
# thread): until then Enter restores nothing, and the test presses it again. Once restored, the
# panel is closed and the autosave writes the text, which ends the wait before the next press.
restored=no
for _ in 1 2 3 4 5; do
    xdotool key --clearmodifiers Return
    if WAIT_TRIES=50 wait_for note_is $'first line\r\nsecond line'; then restored=yes; break; fi
done
[ "$restored" = yes ] || fail "the restored text is not on disk: $(cat -A "$APPDIR/Data/Work.note")"
# The text the restore replaced is a version too, and the panel is closed: typing goes on.
kept_x=no
for version in "$APPDIR/Data/.history/Work/"*Z.txt; do
    [ "$(cat "$version")" = x ] && kept_x=yes
done
[ "$kept_x" = yes ] || fail "the replaced text was not kept: $(ls "$APPDIR/Data/.history/Work/")"
xdotool key --clearmodifiers ctrl+End
xdotool type ' again'
wait_for note_is $'first line\r\nsecond line again' \
    || fail "typing after the restore: $(cat -A "$APPDIR/Data/Work.note")"
memlet_stop
