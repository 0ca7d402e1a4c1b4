#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The settings tab of the real program: the options page, the about page with the thanks box,
# and the main tabs in each of the three styles chosen in "Вид закладок:", each stored as
# "ViewType". The screenshots are for a person to look at.
source "$(dirname "$0")/lib.sh"
desktop_test_begin openbox

memlet_start
win=$(memlet_window)
read -r wx wy ww wh < <(window_geometry "$win")
if [ "$ww" -lt 100 ]; then
    # Docked and hidden at the left edge: a click on the grip line slides it in.
    win=$(memlet_slide_in 0 540) || fail "the window did not slide in"
    read -r wx wy ww wh < <(window_geometry "$win")
fi

# at X Y: a click at a point of the window, in window coordinates.
at() {
    xdotool mousemove $((wx + $1)) $((wy + $2)) click 1
    settle
}
view_type() { tr -d '\r' <"$APPDIR/memlet.ini" | sed -n 's/^ViewType=//p'; }
expect_view_type() {
    wait_for bash -c "[ \"\$(tr -d '\r' <'$APPDIR/memlet.ini' | sed -n 's/^ViewType=//p')\" = $1 ]" ||
        fail "ViewType is '$(view_type)', not $1"
}

# The second main tab "Настройки" lies at about 92-179 (buttons) or 64-161 (tabs) across.
at 130 14
shot options-page
[ -z "$(view_type)" ] || fail "the start stored ViewType"

# The about page, then the thanks link.
at 142 43
shot about-page
at 150 204
shot about-thanks

# Back to the options page; choose in the style list as a user does: open it, pick the next.
at 45 43
at 148 220
xdotool key Down Return
expect_view_type 1
shot style-flat-buttons
# The list keeps the focus: arrow keys in the closed list choose too.
xdotool key Down
expect_view_type 2
shot style-tabs
xdotool key Up Up
expect_view_type 0
shot style-buttons

# "Автозагрузка": the program's own entry in the autostart folder, read as a session would.
entry=$XDG_CONFIG_HOME/autostart/Memlet2.desktop
at 15 338
wait_for test -f "$entry" || fail "ticking the autostart box wrote no $entry"
shot autostart-ticked
grep -qx "Exec=$APPDIR/memlet" "$entry" || fail "the entry starts: $(grep ^Exec= "$entry")"
desktop-file-validate "$entry" || fail "the entry is not a valid desktop file"
XDG_CONFIG_DIRS=$APPDIR/none dex -ad -e openbox | grep -qx "Executing command: $APPDIR/memlet" ||
    fail "dex does not find the entry"
at 15 338
wait_for test ! -e "$entry" || fail "unticking left $entry"

kill -0 "$MEMLET_PID" || fail "the program ended"
echo "ok"
