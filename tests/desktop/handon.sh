#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The focus the strip had goes with it. After a click on the strip, a window manager hands that
# focus on to another program's window as a new native window replaces the strip, and takes the
# shown window's request for the focus only a second later (mutter does both on a loaded
# machine). The window must stay shown and end active: the handing on is not the user leaving.
# The window manager is stopped for that second and the test does its handing on.
source "$(dirname "$0")/lib.sh"

width() { window_geometry "$(memlet_window)" | cut -d' ' -f3; }
mid_slide() { local w; w=$(width); [ "${w:-0}" -gt 1 ] && [ "$w" -lt 1700 ]; }
hidden() { [ "$(width)" = 1 ]; }
shown() { [ "$(width)" = 1920 ]; }
active() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | awk '{sub(",", "", $5); print $5}'; }
ours_active() { [ "$(active)" = "$(printf '0x%x' "$(memlet_window)")" ]; }
# The strip gone and the shown window not yet mapped (its map waits for the window manager).
none_viewable() { ! "$MEMLET_XDOTOOL" search --onlyvisible --pid "$MEMLET_PID" >/dev/null 2>&1; }

for wm in ${MEMLET_WMS:-openbox metacity}; do
    desktop_test_begin "$wm"
    # desktop_start starts the window manager last.
    wm_pid=$(echo $MEMLET_DESKTOP_PIDS | awk '{print $NF}')
    other_window 200x200+800+400
    printf '[Options]\r\nWidth=1920\r\nDelayShow=1\r\n' >"$APPDIR/memlet.ini"
    memlet_start
    wait_for hidden || fail "$wm: not hidden at start: $(width)"

    xdotool mousemove 0 540 click 1
    wait_for mid_slide || fail "$wm: no slide seen: $(width)"
    wait_for ours_active || fail "$wm: the click did not give the strip the focus: $(active)"
    kill -STOP "$wm_pid"
    WAIT_TRIES=600 wait_for none_viewable ||
        { kill -CONT "$wm_pid"; fail "$wm: the strip was not replaced: $(width)"; }
    # The window manager's handing on, to the window the user was in before the click.
    xprop -root -f _NET_ACTIVE_WINDOW 32x -set _NET_ACTIVE_WINDOW "$other"
    xdotool windowfocus "$other" 2>/dev/null || true
    # Longer than Qt takes to see the focus gone (400 ms) and the leave watch after it.
    sleep 1
    kill -CONT "$wm_pid"

    wait_for shown || fail "$wm: the window slid out after the handing on: $(width)"
    wait_for ours_active || fail "$wm: the shown window never got the focus: $(active)"
    still_for 1 shown || fail "$wm: the window slid out later: $(width)"
    shot "handon-$wm"

    desktop_test_cleanup
    trap - EXIT
    MEMLET_PID=""
done
echo ok
