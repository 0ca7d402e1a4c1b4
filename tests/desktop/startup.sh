#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program starts, maps a window without a taskbar entry, refuses a second copy with
# its warning, and ends through Exit.
source "$(dirname "$0")/lib.sh"
desktop_test_begin openbox

memlet_start
win=$(memlet_window)
xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "taskbar entry"
xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not always on top"
# The start-up sequence writes it once the strip is up.
first_settings() { [ "$(tr -d '\r' < "$APPDIR/memlet.ini" | tr '\n' ' ')" = "[Options] FocusOnTrayClick=1 FocusNoteOnSelect=1 " ]; }
wait_for first_settings || fail "first settings file: $(cat -A "$APPDIR/memlet.ini")"
wait_for test -d "$APPDIR/Data" || fail "no data folder"
shot startup

# A second copy warns and ends after OK.
(cd "$APPDIR" && exec ./memlet) >/dev/null 2>&1 &
second=$!
TEST_PIDS=$second
# The warning as the user sees it: mapped (its X window exists, with its title, before that).
wait_long xdotool search --all --onlyvisible --pid "$second" --name 'Memlet 2: повторный запуск' ||
    fail "no warning: $(unmapped_why "$second")"
warn=$(xdotool search --all --onlyvisible --pid "$second" --name 'Memlet 2: повторный запуск' | head -1)
# The icon is set once the strip is up; a box of the start-up sequence already has it.
has_icon "$warn" || fail "the warning has no icon: $(xprop -id "$warn" _NET_WM_ICON 2>&1 | head -c 200)"
shot second-instance
xdotool windowactivate --sync "$warn" key Return
wait_for bash -c "! kill -0 $second" || fail "the second copy did not end after OK"
kill -0 "$MEMLET_PID" || fail "the first copy ended"

# Exit ends the program: slide the window in, open the settings tab, press "Выход".
win=$(memlet_slide_in 0 540) || fail "the window did not slide in"
read -r wx wy ww wh < <(window_geometry "$win")
has_icon "$win" || fail "the shown window has no icon: $(xprop -id "$win" _NET_WM_ICON 2>&1 | head -c 200)"
# The icon the build rendered, at each size a window is given a scalable one.
icon_sizes=$(xprop -id "$win" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[ "$icon_sizes" = "Icon (16 x 16) Icon (32 x 32) Icon (64 x 64) Icon (128 x 128) " ] ||
    fail "the window's icon sizes: $icon_sizes"
xdotool mousemove $((wx + 130)) $((wy + 14)) click 1
settle "$win"
shot settings-tab
xdotool mousemove $((wx + 48)) $((wy + wh - 24)) click 1
wait_for bash -c "! kill -0 $MEMLET_PID 2>/dev/null" || fail "Exit did not end the program"
MEMLET_PID=""
echo "ok"
