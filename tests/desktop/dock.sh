#!/usr/bin/env bash
# The docked window on a real desktop, at every edge, under openbox and xfwm4: hidden, exactly
# the grip's outer pixel line is on screen at the middle of the edge; a click on that line
# slides the window in; activating another program's window slides it out again.
source "$(dirname "$0")/lib.sh"

# openbox keeps a border round undecorated windows and will not leave a one-pixel window in the
# last column or row of the screen; there the program widens the strip to the grip's outer three
# pixels. Everywhere else the strip is exactly one pixel.
geometry_matches() {
    local want=$1 got=$2
    [ "$got" = "$want" ] && return 0
    [ "${WM:-}" = openbox ] || return 1
    read -r wx wy ww wh <<<"$want"
    read -r gx gy gw gh <<<"$got"
    if [ "$ww" = 1 ] && [ "$wx" = 1919 ]; then
        [ "$gy $gh" = "$wy $wh" ] && [ $((gx + gw)) = 1920 ] && [ "$gw" -le 3 ]
    elif [ "$wh" = 1 ] && [ "$wy" = 1079 ]; then
        [ "$gx $gw" = "$wx $ww" ] && [ $((gy + gh)) = 1080 ] && [ "$gh" -le 3 ]
    else
        return 1
    fi
}

expect_geometry() {
    local want=$1 what=$2 got
    got=$(window_geometry "$(memlet_window)")
    geometry_matches "$want" "$got" || fail "$what: window at '$got', expected '$want'"
}

wait_geometry() {
    local i
    for i in $(seq 1 50); do
        geometry_matches "$1" "$(window_geometry "$(memlet_window)")" && return 0
        sleep 0.1
    done
    return 0
}

run_edge() {
    local wm=$1 p=$2 hidden=$3 shown=$4 click=$5 grip=$6
    printf '[Options]\r\nPlacement=%s\r\nDelayShow=10\r\nDelayHide=10\r\n' "$p" >"$APPDIR/memlet.ini"
    memlet_start
    wait_geometry "$hidden"
    expect_geometry "$hidden" "$wm edge $p hidden"
    shot "dock-$wm-$p-hidden"
    xdotool mousemove $click click 1
    wait_geometry "$shown"
    expect_geometry "$shown" "$wm edge $p after a click on the strip"
    shot "dock-$wm-$p-shown"
    # Another program takes the focus: the window slides out at once.
    xdotool windowactivate "$OTHER" 2>/dev/null || true
    wait_geometry "$hidden"
    expect_geometry "$hidden" "$wm edge $p after activating another window"
    local state
    state=$(xprop -id "$(memlet_window)" _NET_WM_STATE)
    case "$state" in *SKIP_TASKBAR*) ;; *) fail "$wm: a taskbar entry after a hide" ;; esac
    case "$state" in *_NET_WM_STATE_ABOVE*) ;; *) fail "$wm: not on top after a hide" ;; esac
    # The hidden strip leaves the focus with the window the user went to.
    [ "$(xdotool getactivewindow)" = "$OTHER" ] || fail "$wm: the hidden window took the focus back"
    # In again, and out by a click on the grip of the shown window: the focus moves on to the
    # other program's window, as when a window manager unmaps the active window.
    xdotool mousemove $click click 1
    wait_geometry "$shown"
    expect_geometry "$shown" "$wm edge $p shown again"
    xdotool mousemove $grip click 1
    wait_geometry "$hidden"
    expect_geometry "$hidden" "$wm edge $p after a click on the grip"
    sleep 0.3
    [ "$(xdotool getactivewindow)" = "$OTHER" ] || fail "$wm edge $p: the focus stayed on the hidden window"
    kill "$MEMLET_PID"
    wait "$MEMLET_PID" 2>/dev/null || true
    MEMLET_PID=""
}

for wm in openbox xfwm4; do
    WM=$wm
    desktop_test_begin "$wm"
    xlogo -geometry 200x200+800+400 &
    TEST_PIDS=$!
    wait_for xdotool search --name xlogo || fail "no other window"
    OTHER=$(xdotool search --name xlogo | head -1)
    #          wm   edge hidden (x y w h)     shown (x y w h)       the strip's line  the grip shown
    run_edge "$wm" 0 "0 320 1 441"      "0 320 621 441"     "0 540"    "613 540"
    run_edge "$wm" 1 "650 0 621 1"      "650 0 621 441"     "960 0"    "960 433"
    run_edge "$wm" 2 "1919 320 1 441"   "1299 320 621 441"  "1919 540" "1307 540"
    run_edge "$wm" 3 "650 1079 621 1"   "650 639 621 441"   "960 1079" "960 647"
    desktop_test_cleanup
    trap - EXIT
done
echo ok
