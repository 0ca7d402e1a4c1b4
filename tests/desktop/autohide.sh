#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The auto-hide watch on a real desktop, under openbox and xfwm4: another program activated
# while the window is still sliding in is not missed; once the slide ends, the window, shown and
# no longer active, slides out again.
source "$(dirname "$0")/lib.sh"

width() { window_geometry "$(memlet_window)" | cut -d' ' -f3; }
mid_slide() { local w; w=$(width); [ "${w:-0}" -gt 1 ] && [ "$w" -lt 1700 ]; }
hidden() { [ "$(width)" = 1 ]; }
shown() { [ "$(width)" = 1920 ]; }

for wm in ${MEMLET_WMS:-openbox xfwm4}; do
    desktop_test_begin "$wm"
    other_window 200x200+800+400

    # A window as wide as the screen and small steps: the slide in takes a while.
    printf '[Options]\r\nWidth=1920\r\nDelayShow=5\r\n' >"$APPDIR/memlet.ini"
    memlet_start
    wait_for hidden || fail "$wm: not hidden at start: $(width)"

    # The click activates the window; another program takes over in the middle of the slide.
    xdotool mousemove 0 540 click 1
    wait_for mid_slide || fail "$wm: no slide seen: $(width)"
    xdotool windowactivate "$other" 2>/dev/null || true
    mid_slide || echo "$wm: the slide had ended before the other window was activated"
    shot "autohide-$wm-mid-slide"
    wait_for hidden || fail "$wm: the window stayed shown over the other program: $(width)"
    shot "autohide-$wm-after"

    # Shown and left alone, it stays.
    xdotool mousemove 0 540 click 1
    wait_for shown || fail "$wm: a click did not show the window again: $(width)"
    settle
    still_for 1 shown || fail "$wm: the window slid out with no other program activated: $(width)"

    desktop_test_cleanup
    trap - EXIT
    MEMLET_PID=""
done
echo ok
