#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The focus stays with the program the user went to during the slide in: a click on the strip
# starts a long slide, another program is activated before it ends, and from then on the active
# window (_NET_ACTIVE_WINDOW, sampled over time) is never Memlet's again; once the slide has
# ended the window, not active, slides out. The other window lies under the shown window's area
# and away from it, under openbox and xfwm4 (MEMLET_WMS names others).
source "$(dirname "$0")/lib.sh"

# "0" while the window is between two native windows.
width() { local w; w=$(window_geometry "$(memlet_window)" | cut -d' ' -f3); echo "${w//[^0-9]/}"; }
mid_slide() { local w; w=$(width); [ "${w:-0}" -gt 1 ] && [ "$w" -lt 1920 ]; }
# The last part of the slide: the program has not yet seen the user leave when it ends.
late_in_slide() { local w; w=$(width); [ "${w:-0}" -ge 1300 ] && [ "$w" -lt 1920 ]; }
hidden() { [ "$(width)" = 1 ]; }
# xfwm4 adds a second id to the property.
active() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | awk '{sub(",", "", $5); print $5}'; }
# Whether a window belongs to the program under test.
ours() {
    [ -n "$1" ] && [ "$1" != 0x0 ] &&
        [ "$(xprop -id "$1" _NET_WM_PID 2>/dev/null | awk '{print $NF}')" = "$MEMLET_PID" ]
}
other_active() { [ "$(active)" = "$(printf '0x%x' "$other")" ]; }

for wm in ${MEMLET_WMS:-openbox xfwm4}; do
    # Under the shown window (it spans 0..1919 x 320..760) and below it.
    for where in "200x200+800+400 inside" "200x150+800+880 outside"; do
        read -r geometry place <<<"$where"
        desktop_test_begin "$wm"
        start_xedit "$geometry" || fail "$wm: no other window"
        other=$XEDIT_ID
        # A window as wide as the screen and small steps: the slide in takes a while.
        printf '[Options]\r\nWidth=1920\r\nDelayShow=5\r\n' >"$APPDIR/memlet.ini"
        memlet_start
        wait_for hidden || fail "$wm, $place: not hidden at start: $(width)"

        xdotool mousemove 0 540 click 1
        WAIT_TRIES=200 wait_for late_in_slide || fail "$wm, $place: no slide seen: $(width)"
        xdotool windowactivate "$other" 2>/dev/null || true
        in_slide=no
        mid_slide && in_slide=yes
        wait_for other_active ||
            fail "$wm, $place: the other window never became active, $(active) is" \
                "$(ours "$(active)" && echo "Memlet's" || echo "another's")"
        # Three seconds of samples: the slide, its end, the slide out and after.
        samples=""
        for _ in $(seq 1 30); do
            a=$(active)
            ours "$a" && fail "$wm, $place: Memlet took the focus back ($a, width $(width)," \
                "activated in the slide: $in_slide; before: $samples)"
            samples="$samples $a"
            sleep 0.1
        done
        shot "slidefocus-$wm-$place"
        hidden || fail "$wm, $place: the window stayed shown over the other program: $(width)"
        other_active || fail "$wm, $place: the other window lost the focus: $(active)"
        echo "$wm, $place: activated in the slide: $in_slide; the focus stayed, the window hid"

        desktop_test_cleanup
        trap - EXIT
        MEMLET_PID=""
    done
done
echo ok
