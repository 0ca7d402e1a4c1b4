#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keys after a floating panel closes, in the real program under openbox: whatever closed the
# name panel or the look panel (Enter, a button, Escape), what the user types next goes into the
# editor, never into the hidden panel; Escape in an open panel cancels it.
source "$(dirname "$0")/lib.sh"
desktop_test_begin "${MEMLET_WM:-openbox}"

crlf() { printf '%s\r\n' "$@"; }
mkdir -p "$APPDIR/Data"
crlf Work >"$APPDIR/Data/noteslist"
printf 'start' >"$APPDIR/Data/Work.note"
crlf "[Options]" "CurrentNoteName=Work" >"$APPDIR/memlet.ini"

# The Russian letters typed below.
keep_letters pe:PE o:O ka:KA u:U i:I em:EM el:EL ha:HA ie:IE be:BE de:DE a:A

memlet_start
win=$(memlet_window)
win=$(memlet_slide_in 0 540) || fail "the window did not slide in: $(window_geometry "$(memlet_window)")"
wait_long memlet_focused "$win" ||
    fail "the shown window never got the keyboard focus (it is in $(xdotool getwindowfocus))"
read -r wx wy _ _ < <(window_geometry "$win")

# Window points of the notes page, which lies below the tab row.
tabs=28
# The panels are widgets inside the window, which X does not see: after a click on them the test
# waits for the program to have handled it; menus are windows of their own, waited for.
at() { xdotool mousemove $((wx + $1)) $((wy + $2)) click 1; settle; }
list_menu() {  # NL_Menu
    xdotool mousemove $((wx + 9 + 24)) $((wy + tabs + 8 + 10)) click 1
    wait_for memlet_popup || fail "the list menu did not open"
}
look_button() { at $((313 + 36)) $((tabs + 8 + 10)); }  # N_Menu
# The list menu's Nth item, chosen with the keyboard.
menu_item() {
    list_menu
    xdotool key --delay 80 --repeat "$1" Down
    xdotool key Return
    wait_for no_popup || fail "the list menu stayed open after Return"
    settle
}
list() { tr -d '\r' <"$APPDIR/Data/noteslist" | paste -sd, -; }
# Slowly, still: a key is a key press and a release, each of which the program handles in turn.
type_text() { xdotool type --delay 120 "$1"; settle; }
save() { xdotool key --clearmodifiers ctrl+s; }  # each is followed by the wait for its note
note() { tr -d '\r' <"$APPDIR/Data/$1.note" | paste -sd'|' -; }
expect_note() {
    wait_for bash -c "[ \"\$(tr -d '\r' <'$APPDIR/Data/$1.note' | paste -sd'|' -)\" = '$2' ]" ||
        fail "$3: $1.note holds '$(note "$1")', not '$2'"
}
# The list file is written after the panel closes: a loaded machine may take a while.
expect_list() { wait_for bash -c "[ \"\$(tr -d '\r' <'$APPDIR/Data/noteslist' | paste -sd, -)\" = '$1' ]" ||
    fail "$2: noteslist is '$(list)', not '$1'"; }

# ---- the name panel closed by Enter, after adding -------------------------------------------
menu_item 1  # Добавить...
type_text 'Покупки'
xdotool key Return
expect_list "Work,Покупки" "after adding"
type_text 'Молоко'
xdotool key Return
type_text 'хлеб'
shot panelkeys-after-add
save
expect_note "Покупки" "Молоко|хлеб" "typing after the add"
# Once the typing has reached the note, a panel that took it would have written the list too.
expect_list "Work,Покупки" "typing after the add"

# ---- the name panel closed by Enter, after renaming -----------------------------------------
menu_item 2  # Переименовать...
type_text 'Еда'
xdotool key Return
expect_list "Work,Еда" "after renaming"
wait_for test -e "$APPDIR/Data/Еда.note" || fail "the rename did not move the note file: $(ls "$APPDIR/Data")"
xdotool key --clearmodifiers ctrl+End
type_text 'QQQ'
xdotool key Return
save
expect_note "Еда" "Молоко|хлебQQQ" "typing after the rename"
expect_list "Work,Еда" "typing after the rename"
[ -e "$APPDIR/Data/Еда.note" ] || fail "typing after the rename moved the note file"

# ---- the name panel closed by its buttons and by Escape -------------------------------------
menu_item 1
type_text 'Zzz'
# Отмена lies at 136,44 of the panel, which opens at 58,58 of the client area.
at $((58 + 136 + 30)) $((58 + 44 + 10))
xdotool key --clearmodifiers ctrl+End
type_text 'a'
menu_item 1
type_text 'Esc'
xdotool key Escape
settle
type_text 'b'
xdotool key Return
save
expect_note "Еда" "Молоко|хлебQQQ|ab" "typing after cancelling"
expect_list "Work,Еда" "after cancelling the name panel"

# ---- the look panel closed by Ok, by Отмена and by Escape -----------------------------------
look_button
# Ok and Отмена lie at 16,253 and 104,253 of the panel, which opens at 220,57.
at $((220 + 16 + 40)) $((57 + 253 + 8))
type_text 'c'
look_button
at $((220 + 104 + 40)) $((57 + 253 + 8))
type_text 'd'
look_button
xdotool key Escape
settle
xwininfo -id "$win" | grep -q IsViewable || fail "Escape hid the window"
type_text 'e'
# A colour picked from the colour menu, then Escape: the keys still reach the editor.
look_button
bx=$((220 + 16 + 40)) by=$((57 + 232 + 8))
# The colour menu's sixth colour.
pick_colour() {
    xdotool mousemove $((wx + bx)) $((wy + by)) click 1
    wait_for memlet_popup || fail "the colour menu did not open"
    xdotool mousemove $((wx + bx + 4 + 10)) $((wy + by + 4 + 5 * 21 + 10)) click 1
    wait_for no_popup || fail "the colour menu stayed open after a pick"
}
pick_colour
xdotool key Escape
settle
type_text 'f'
look_button
pick_colour
at $((220 + 16 + 40)) $((57 + 253 + 8))
type_text 'g'
# Enter in the size box applies the size and leaves the panel open; Ok then stores it.
look_before=$(cat "$APPDIR/Data/Еда.ini")
look_button
at $((220 + 104 + 30)) $((57 + 210 + 10))
xdotool key --clearmodifiers ctrl+a
type_text '20'
xdotool key Return
settle
[ "$(cat "$APPDIR/Data/Еда.ini")" = "$look_before" ] || fail "Enter in the size box stored the look"
at $((220 + 16 + 40)) $((57 + 253 + 8))
wait_for grep -q $'^FontSize=20\r$' "$APPDIR/Data/Еда.ini" ||
    fail "the size set with Enter was not stored: $(cat -A "$APPDIR/Data/Еда.ini" 2>&1)"
type_text 'h'
shot panelkeys-after-look
save
expect_note "Еда" "Молоко|хлебQQQ|ab|cdefgh" "typing after the look panel"

echo ok
