#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A 10 MB note picked from the list in the real program: it goes into the editor in pieces while
# the window keeps working. Hiding the window or picking another note before it is all in writes
# nothing; once in, it is whole (typing at its end and Ctrl+S write the file plus that key).
source "$(dirname "$0")/lib.sh"
desktop_test_begin "${MEMLET_WM:-openbox}"

crlf() { printf '%s\r\n' "$@"; }
mkdir -p "$APPDIR/Data"
crlf Big Small > "$APPDIR/Data/noteslist"
crlf "[Options]" "CurrentNoteName=Small" > "$APPDIR/memlet.ini"
awk 'BEGIN { for (i = 0; size < 10000000; i++) {
    line = "line " i " of a big note, with some words to wrap"; printf "%s\r\n", line
    size += length(line) + 2 } }' > "$APPDIR/Data/Big.note"
crlf small > "$APPDIR/Data/Small.note"
cp "$APPDIR/Data/Big.note" "$APPDIR/big.copy"
cp "$APPDIR/Data/Small.note" "$APPDIR/small.copy"

window_shown() { [ "$(window_geometry "$(memlet_window)" | cut -d' ' -f1,3)" = "0 621" ]; }
window_hidden() { [ "$(window_geometry "$(memlet_window)" | cut -d' ' -f3)" = 1 ]; }
slide_in() {
    wait_for window_hidden || fail "no hidden window to slide in"
    xdotool mousemove 0 540 click 1
    wait_for window_shown || fail "the window did not slide in"
    wait_long main_focused || fail "the shown window did not get the focus: $(focus_is)"
}
slide_out() {  # working elsewhere hides the window
    xdotool mousemove 1500 500 click 1
    wait_for window_hidden || fail "the window did not hide"
}
# A wheel turn over the closed notes list: up picks the entry above, down the one below.
wheel_on_list() { xdotool mousemove --window "$(memlet_window)" 180 42 click "$1"; }
files_untouched() {
    cmp -s "$APPDIR/Data/Big.note" "$APPDIR/big.copy" || fail "$1: Big.note was written"
    cmp -s "$APPDIR/Data/Small.note" "$APPDIR/small.copy" || fail "$1: Small.note was written"
    ls "$APPDIR/Data" | grep -vqE '^(noteslist|Big\.note|Small\.note)$' \
        && fail "$1: other files: $(ls "$APPDIR/Data")"
    return 0
}

memlet_start
slide_in
# Picked, then hidden at once: the hide's save point runs while the note goes in.
wheel_on_list 4
slide_out
files_untouched "a hide during the loading"
slide_in
# Nothing is written while the note goes in (its end is not seen from outside: the time is
# what a loaded machine takes for 10 MB).
still_for 2 files_untouched "the loading" || files_untouched "the loading's end"
shot bignote-loaded
files_untouched "the loading's end"
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 20 'x'
xdotool key --clearmodifiers ctrl+s
wait_for bash -c "[ \$(stat -c %s '$APPDIR/Data/Big.note') -gt \$(stat -c %s '$APPDIR/big.copy') ]" \
    || fail "Ctrl+S wrote nothing"
{ cat "$APPDIR/big.copy"; printf 'x'; } | cmp -s - "$APPDIR/Data/Big.note" \
    || fail "the saved note is not the whole file plus the key: $(stat -c %s "$APPDIR/Data/Big.note") bytes"
echo "a hide during the loading: nothing written; then whole"
cp "$APPDIR/Data/Big.note" "$APPDIR/big.copy"

# Picked, and another note picked before it is in: that note's text alone is in the editor.
wheel_on_list 5
wheel_on_list 4
wheel_on_list 5
still_for 2 files_untouched "a pick" || files_untouched "a pick during the loading"
files_untouched "a pick during the loading"
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 20 'y'
xdotool key --clearmodifiers ctrl+s
wait_for bash -c "[ \"\$(cat '$APPDIR/Data/Small.note')\" = \$'small\\r\\ny' ]" \
    || fail "the small note holds: $(head -c 200 "$APPDIR/Data/Small.note" | cat -A)"
shot bignote-small-after-pick
memlet_stop
cmp -s "$APPDIR/Data/Big.note" "$APPDIR/big.copy" || fail "the end wrote Big.note"
echo "a pick during the loading: the other note alone"
echo "ok"
