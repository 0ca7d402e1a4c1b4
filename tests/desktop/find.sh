#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Find in the real program: Ctrl+F in the editor opens the bar, typing finds, Enter goes from
# hit to hit, Escape hands the editor back with the hit selected; the toggle lists the notes
# with hits under the field, and a pick from that list saves the open note first and opens the
# picked one at its first hit. Each step leaves a screenshot; the files show where the
# selection was.
source "$(dirname "$0")/lib.sh"
desktop_test_begin "${MEMLET_WM:-openbox}"

crlf() { printf '%s\r\n' "$@"; }
mkdir -p "$APPDIR/Data"
crlf Ideas Trip Week > "$APPDIR/Data/noteslist"
crlf "[Options]" "CurrentNoteName=Week" > "$APPDIR/memlet.ini"
printf 'nothing to find here' > "$APPDIR/Data/Ideas.note"
printf 'Tickets booked\r\nthe Plan: Lisbon, then Porto\r\nplan B: stay home' > "$APPDIR/Data/Trip.note"
printf 'plan the week\r\nPLAN the budget\r\nplan a party' > "$APPDIR/Data/Week.note"

# start_shown X Y FIELDS PLACE: starts the program and clicks its strip at X Y until the
# window's geometry fields (cut -f) read PLACE; the editor then has the focus.
start_shown() {
    memlet_start
    win=$(memlet_window)
    shown_fields=$3 shown_place=$4
    xdotool mousemove "$1" "$2" click 1
    wait_for window_shown || fail "the window did not slide in: $(window_geometry "$win")"
    wait_long memlet_focused "$win" ||
        fail "the shown window never got the keyboard focus (it is in $(xdotool getwindowfocus))"
}
# The shown window is a native window of its own, not the strip's.
window_shown() {
    win=$(memlet_window)
    [ "$(window_geometry "$win" | cut -d' ' -f"$shown_fields")" = "$shown_place" ]
}
start_shown 0 540 1,3 "0 621"

# Our own top-level windows that are mapped besides the main window: the list of notes with hits.
popups() {
    local id
    for id in $(xdotool search --all --onlyvisible --pid "$MEMLET_PID" '' 2>/dev/null); do
        [ "$id" = "$win" ] && continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$id"
    done
}
has_popups() { [ -n "$(popups)" ]; }
no_popups() { [ -z "$(popups)" ]; }
week() { cat "$APPDIR/Data/Week.note"; }

# ---- in the note ---------------------------------------------------------------------------
xdotool key --clearmodifiers ctrl+f
settle
xdotool type --delay 30 'plan'
xdotool key --clearmodifiers Return
settle
shot find-bar
window_shown || fail "the window left its place while finding"

# ---- across the notes ----------------------------------------------------------------------
# Tab reaches the toggle, Space ticks it, and the focus goes back to the field.
xdotool key --clearmodifiers Tab space
wait_for has_popups || fail "no list of the notes with hits"
settle
shot find-notes
window_shown || fail "the list of hits made the window slide out"
list=$(first popups)
read -r _ ly lw _ <<<"$(window_geometry "$list")"
read -r _ wy _ wh <<<"$(window_geometry "$win")"
[ "$lw" -gt 400 ] || fail "the list is only $lw px wide"
[ "$ly" -ge $((wy + wh - 40)) ] || fail "the list at $ly is not under the field (window $wy+$wh)"
# Escape closes the list, a second one the bar: the editor has the focus again, with the second
# hit selected, and typing replaces it.
xdotool key --clearmodifiers Escape
wait_for no_popups || fail "Escape left the list open"
xdotool key --clearmodifiers Escape
settle
xdotool type --delay 30 'X'
xdotool key --clearmodifiers ctrl+s
wait_for grep -q 'X the budget' "$APPDIR/Data/Week.note" \
    || fail "the second hit was not selected: $(week | cat -A)"
[ "$(week)" = $'plan the week\r\nX the budget\r\nplan a party' ] || fail "Week: $(week | cat -A)"

# Opened again, the bar selects the next hit after the cursor, the last one; with no note
# chosen in the list, Enter goes round to the first.
xdotool key --clearmodifiers ctrl+f
wait_for has_popups || fail "no list of the notes with hits the second time"
xdotool key --clearmodifiers Return
wait_for no_popups || fail "Enter left the list open"
xdotool key --clearmodifiers Escape
xdotool type --delay 30 'Y'
xdotool key --clearmodifiers ctrl+s
wait_for grep -q '^Y the week' "$APPDIR/Data/Week.note" \
    || fail "Enter did not go round to the first hit: $(week | cat -A) | $(cat -A "$APPDIR/Data/Trip.note")"

# An edit that only the pick's save point writes; then Down to Trip, the first note with a hit,
# and Enter picks it.
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 30 ' unsaved'
xdotool key --clearmodifiers ctrl+f
wait_for has_popups || fail "no list of the notes with hits the third time"
xdotool key --clearmodifiers Down Return
wait_for grep -q 'unsaved' "$APPDIR/Data/Week.note" \
    || fail "the pick did not save the open note first: $(week | cat -A)"
wait_for no_popups || fail "the list stayed open after the pick"
shot find-pick
window_shown || fail "the pick made the window slide out"
# Trip is open with its first hit selected.
xdotool key --clearmodifiers Escape
xdotool type --delay 30 'Z'
xdotool key --clearmodifiers ctrl+s
wait_for grep -q 'the Z: Lisbon' "$APPDIR/Data/Trip.note" \
    || fail "Trip's first hit was not selected: $(cat -A "$APPDIR/Data/Trip.note")"
[ "$(cat "$APPDIR/Data/Ideas.note")" = 'nothing to find here' ] || fail "Ideas changed"
[ "$(cat "$APPDIR/Data/noteslist")" = $'Ideas\r\nTrip\r\nWeek\r' ] || fail "the list file changed"

# ---- at the bottom edge the list opens above the field ----------------------------------------
kill "$MEMLET_PID"
wait "$MEMLET_PID" 2>/dev/null || true
crlf "[Options]" "Placement=3" "CurrentNoteName=Week" > "$APPDIR/memlet.ini"
start_shown 960 1079 2,3 "639 621"
xdotool key --clearmodifiers ctrl+f
settle
xdotool type --delay 30 'plan'
xdotool key --clearmodifiers Tab space
wait_for has_popups || fail "no list of the notes with hits at the bottom edge"
settle
shot find-bottom
read -r _ ly _ lh <<<"$(window_geometry "$(first popups)")"
read -r _ wy _ wh <<<"$(window_geometry "$win")"
[ $((ly + lh)) -le $((wy + wh - 20)) ] \
    || fail "the list at $ly+$lh is not above the field (window $wy+$wh)"
window_shown || fail "the list made the window slide down"

echo "ok"
