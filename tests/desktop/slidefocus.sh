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
# Early in the slide: the rest of it leaves the window manager time to take an activation
# before the slide ends, when the program looks whether the user has left.
early_in_slide() { local w; w=$(width); [ "${w:-0}" -gt 1 ] && [ "$w" -lt 1000 ]; }
hidden() { [ "$(width)" = 1 ]; }
# xfwm4 adds a second id to the property.
active() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | awk '{sub(",", "", $5); print $5}'; }
# Whether a window belongs to the program under test.
ours() {
    [ -n "$1" ] && [ "$1" != 0x0 ] &&
        [ "$(xprop -id "$1" _NET_WM_PID 2>/dev/null | awk '{print $NF}')" = "$MEMLET_PID" ]
}
other_active() { [ "$(active)" = "$(printf '0x%x' "$other")" ]; }

# One round: 0 when it held, 2 when the window manager took the activation only after the
# slide had ended (on a loaded machine it may lag that long): the program could not have seen
# the user leave during the slide, and the round says nothing; it is run again.
round() {
    local wm=$1 geometry=$2 place=$3 a samples
    desktop_test_begin "$wm"
    start_xedit "$geometry" || fail "$wm: no other window"
    other=$XEDIT_ID
    # A window as wide as the screen and the smallest steps: the slide in takes seconds.
    printf '[Options]\r\nWidth=1920\r\nDelayShow=1\r\n' >"$APPDIR/memlet.ini"
    memlet_start
    wait_for hidden || fail "$wm, $place: not hidden at start: $(width)"

    xdotool mousemove 0 540 click 1
    WAIT_TRIES=200 wait_for early_in_slide || fail "$wm, $place: no slide seen: $(width)"
    xdotool windowactivate "$other" 2>/dev/null || true
    in_slide=no
    if wait_for other_active && mid_slide; then in_slide=yes; fi
    if [ "$in_slide" = no ]; then
        echo "$wm, $place: the window manager took the activation after the slide (width $(width)), again"
        desktop_test_cleanup
        trap - EXIT
        MEMLET_PID=""
        return 2
    fi
    # Three seconds of samples: the slide's rest, its end, the slide out and after.
    samples=""
    for _ in $(seq 1 30); do
        a=$(active)
        ours "$a" && fail "$wm, $place: Memlet took the focus back ($a, width $(width);" \
            "before: $samples)"
        samples="$samples $a"
        sleep 0.1
    done
    shot "slidefocus-$wm-$place"
    wait_for hidden || fail "$wm, $place: the window stayed shown over the other program: $(width)"
    other_active || fail "$wm, $place: the other window lost the focus: $(active)"
    echo "$wm, $place: activated in the slide; the focus stayed, the window hid"
    desktop_test_cleanup
    trap - EXIT
    MEMLET_PID=""
}

for wm in ${MEMLET_WMS:-openbox xfwm4}; do
    # Under the shown window (it spans 0..1919 x 320..760) and below it.
    for where in "200x200+800+400 inside" "200x150+800+880 outside"; do
        read -r geometry place <<<"$where"
        held=no
        for _ in 1 2 3; do
            status=0
            round "$wm" "$geometry" "$place" || status=$?
            [ "$status" -eq 0 ] && { held=yes; break; }
        done
        [ "$held" = yes ] ||
            fail "$wm, $place: in three rounds the window manager never took the activation during the slide"
    done
done
echo ok
