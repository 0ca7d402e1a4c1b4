#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A click on the strip's place while the new strip window waits for its map, at the end of a
# hide, is the strip's: there is no window there for that moment, and the click went to what lay
# under it. The window manager is stopped once the slide out has begun, so that the strip's map
# waits for it: the moment lasts until it goes on.
source "$(dirname "$0")/lib.sh"

width() { window_geometry "$(memlet_window)" | cut -d' ' -f3; }
mid_slide() { local w; w=$(width); [ "${w:-0}" -gt 1 ] && [ "$w" -lt 1700 ]; }
hidden() { [ "$(width)" = 1 ]; }
shown() { [ "$(width)" = 1920 ]; }
# The window withdrawn, its map as the strip waiting for the window manager.
none_viewable() { ! "$MEMLET_XDOTOOL" search --onlyvisible --pid "$MEMLET_PID" >/dev/null 2>&1; }

for wm in ${MEMLET_WMS:-openbox metacity xfwm4}; do
    desktop_test_begin "$wm"
    # desktop_start starts the window manager last.
    wm_pid=$(echo $MEMLET_DESKTOP_PIDS | awk '{print $NF}')
    printf '[Options]\r\nWidth=1920\r\nDelayHide=1\r\n' >"$APPDIR/memlet.ini"
    memlet_start
    wait_for hidden || fail "$wm: not hidden at start: $(width)"
    xdotool mousemove 0 540 click 1
    wait_for shown || fail "$wm: a click on the strip did not show the window: $(width)"
    sleep 0.3

    # The hide: a click on the grip, at the shown window's far side.
    xdotool mousemove 1910 540 click 1 mousemove 0 540
    wait_for mid_slide || fail "$wm: no slide out seen: $(width)"
    kill -STOP "$wm_pid" || fail "$wm: the window manager is gone: $(tail -c 600 "$MEMLET_WM_LOG")"
    WAIT_TRIES=600 wait_for none_viewable || {
        kill -CONT "$wm_pid" || fail "$wm: the window manager ended: $(tail -c 600 "$MEMLET_WM_LOG")"
        fail "$wm: the window was not withdrawn: $(width)"
    }
    xdotool click 1
    sleep 0.5
    kill -CONT "$wm_pid"

    wait_for shown || fail "$wm: the click at the strip's place was lost: $(width)"
    still_for 1 shown || fail "$wm: the window slid out again: $(width)"
    # The place is the strip's again: its own clicks hide and show as before.
    xdotool mousemove 1910 540 click 1
    wait_for hidden || fail "$wm: a click on the grip did not hide the window: $(width)"
    sleep 0.3
    xdotool mousemove 0 540 click 1
    wait_for shown || fail "$wm: a click on the strip after it did not show the window: $(width)"
    shot "stripaway-$wm"

    desktop_test_cleanup
    trap - EXIT
    MEMLET_PID=""
done
echo ok
