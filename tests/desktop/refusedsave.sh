#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A note whose file turns into a folder while the user types never traps them: another note can
# be picked, the window hides and Exit ends the program; the typing is kept as a copy beside
# the note, in the list. MEMLET_WM=xfwm4 runs it under xfwm4.
source "$(dirname "$0")/lib.sh"
desktop_test_begin "${MEMLET_WM:-openbox}"
other_window 200x200+1500+400

crlf() { printf '%s\r\n' "$@"; }
mkdir -p "$APPDIR/Data"
crlf Alpha Work >"$APPDIR/Data/noteslist"
crlf "[Options]" "CurrentNoteName=Work" >"$APPDIR/memlet.ini"
printf 'alpha' >"$APPDIR/Data/Alpha.note"
printf 'start' >"$APPDIR/Data/Work.note"
memlet_start
memlet_type_shown ' typed'
win=$(memlet_window)
read -r wx wy ww wh < <(window_geometry "$win")
# Within the second before the automatic save: the file becomes a folder.
sleep 0.2
rm "$APPDIR/Data/Work.note"
mkdir "$APPDIR/Data/Work.note"
# A wheel turn up on the notes list picks Alpha, above Work.
xdotool mousemove $((wx + 180)) $((wy + 42)) click 4
copy_made() { ls "$APPDIR/Data" | grep -q '^Work (.*\.note$'; }
wait_for copy_made || fail "no copy of the typing: $(ls "$APPDIR/Data")"
shot refusedsave-picked
copy=$(ls "$APPDIR/Data" | grep '^Work (.*\.note$')
[ "$(cat "$APPDIR/Data/$copy")" = 'start typed' ] ||
    fail "the copy holds: $(cat -A "$APPDIR/Data/$copy")"
grep -qF "${copy%.note}" "$APPDIR/Data/noteslist" || fail "the copy is not listed"
# The window hides when the user works elsewhere.
xdotool windowactivate "$other" 2>/dev/null || true
hidden() { [ "$(window_geometry "$(memlet_window)" | cut -d' ' -f3)" = 1 ]; }
wait_for hidden || fail "the window did not hide: $(window_geometry "$(memlet_window)")"
grep -q $'^CurrentNoteName=Alpha\r$' "$APPDIR/memlet.ini" ||
    fail "the picked note is not the current one: $(cat -A "$APPDIR/memlet.ini")"
# Exit on the settings tab ends the program.
win=$(memlet_slide_in 0 540) || fail "the window did not slide in again"
read -r wx wy ww wh < <(window_geometry "$win")
xdotool mousemove $((wx + 130)) $((wy + 14)) click 1
sleep 0.5
xdotool mousemove $((wx + 48)) $((wy + wh - 24)) click 1
wait_for bash -c "! kill -0 $MEMLET_PID 2>/dev/null" || fail "Exit did not end the program"
MEMLET_PID=""
[ "$(cat "$APPDIR/Data/Alpha.note")" = alpha ] || fail "Alpha was written over"
echo "ok"
