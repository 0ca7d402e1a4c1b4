#!/usr/bin/env bash
# Find in the real program: Ctrl+F in the editor opens the bar, typing finds, Enter goes from
# hit to hit, Escape hands the editor back with the hit selected; the toggle lists the notes
# with hits under the field, and a pick from that list saves the open note first and opens the
# picked one at its first hit. Each step leaves a screenshot; the files show where the
# selection was.
source "$(dirname "$0")/lib.sh"
desktop_test_begin "${MEMLET_WM:-openbox}"

crlf() { printf '%s\r\n' "$@"; }
mkdir -p "$APPDIR/Data"
crlf Alpha Beta Work > "$APPDIR/Data/noteslist"
crlf "[Options]" "CurrentNoteName=Work" > "$APPDIR/memlet.ini"
printf 'nothing here' > "$APPDIR/Data/Alpha.note"
printf 'first line\r\nthe Plan of Beta\r\nplan again' > "$APPDIR/Data/Beta.note"
printf 'plan one\r\nPLAN two\r\nplan three' > "$APPDIR/Data/Work.note"

memlet_start
win=$(memlet_window)
window_shown() { [ "$(window_geometry "$win" | cut -d' ' -f1,3)" = "0 621" ]; }
xdotool mousemove 0 540 click 1
wait_for window_shown || fail "the window did not slide in: $(window_geometry "$win")"
sleep 0.3

# Our own top-level windows that are mapped besides the main window: the list of notes with hits.
popups() {
    local id
    for id in $(xdotool search --all --onlyvisible --pid "$MEMLET_PID" '' 2>/dev/null); do
        [ "$id" = "$win" ] && continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$id"
    done
}

# ---- in the note ---------------------------------------------------------------------------
xdotool key --clearmodifiers ctrl+f
sleep 0.2
xdotool type --delay 30 'plan'
xdotool key --clearmodifiers Return
sleep 0.3
shot find-bar
window_shown || fail "the window left its place while finding"
# Escape: the editor has the focus again and the second hit selected; typing replaces it.
xdotool key --clearmodifiers Escape
sleep 0.2
xdotool type --delay 30 'X'
xdotool key --clearmodifiers ctrl+s
wait_for grep -q 'X two' "$APPDIR/Data/Work.note" \
    || fail "the second hit was not selected: $(cat -A "$APPDIR/Data/Work.note")"
[ "$(cat "$APPDIR/Data/Work.note")" = $'plan one\r\nX two\r\nplan three' ] \
    || fail "Work: $(cat -A "$APPDIR/Data/Work.note")"
# Opened again, the bar selects the next hit after the cursor, the last one; Enter goes round
# to the first.
xdotool key --clearmodifiers ctrl+f
sleep 0.2
xdotool key --clearmodifiers Return
xdotool key --clearmodifiers Escape
xdotool type --delay 30 'Y'
xdotool key --clearmodifiers ctrl+s
wait_for grep -q '^Y one' "$APPDIR/Data/Work.note" \
    || fail "Enter did not wrap round: $(cat -A "$APPDIR/Data/Work.note")"

# ---- across the notes ----------------------------------------------------------------------
# An edit that only the pick's save point writes.
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 30 ' unsaved'
xdotool key --clearmodifiers ctrl+f
sleep 0.2
xdotool type --delay 30 'plan'
# Tab reaches the toggle, Space ticks it, and the focus goes back to the field.
xdotool key --clearmodifiers Tab space
wait_for test -n "$(popups)" || fail "no list of the notes with hits"
sleep 0.3
shot find-notes
window_shown || fail "the list of hits made the window slide out"
list=$(popups | head -1)
read -r lx ly lw lh <<<"$(window_geometry "$list")"
read -r wx wy ww wh <<<"$(window_geometry "$win")"
[ "$lw" -gt 400 ] || fail "the list is only $lw px wide"
[ "$ly" -ge $((wy + wh - 40)) ] || fail "the list at $ly is not under the field (window $wy+$wh)"
# Down to Beta, the first note with a hit, and Enter picks it.
xdotool key --clearmodifiers Down Return
wait_for grep -q 'unsaved' "$APPDIR/Data/Work.note" \
    || fail "the pick did not save the open note first: $(cat -A "$APPDIR/Data/Work.note")"
sleep 0.3
test -z "$(popups)" || fail "the list stayed open after the pick"
shot find-pick
window_shown || fail "the pick made the window slide out"
# Beta is open with its first hit selected.
xdotool key --clearmodifiers Escape
xdotool type --delay 30 'Z'
xdotool key --clearmodifiers ctrl+s
wait_for grep -q 'the Z of Beta' "$APPDIR/Data/Beta.note" \
    || fail "Beta's first hit was not selected: $(cat -A "$APPDIR/Data/Beta.note")"
[ "$(cat "$APPDIR/Data/Alpha.note")" = 'nothing here' ] || fail "Alpha changed"
grep -q 'Work' "$APPDIR/Data/noteslist" || fail "the list file changed"

echo "ok"
