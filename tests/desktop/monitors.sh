#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two monitors side by side on one screen (RandR 1.5 monitors L and R, L the primary): the window
# docked at each edge of each, exactly the grip's line hidden, shown on a click, and not a pixel
# of it on the other monitor, also at the inner edges and while it slides; R going away and coming
# back; the options page with the monitor list at scale 1 and 1.5.
source "$(dirname "$0")/lib.sh"
desktop_test_begin openbox 3840x1080

set_monitor() { xrandr --setmonitor "$1" "1920/508x1080/286+$2+0" none >/dev/null; }
set_monitor L 0
set_monitor R 1920

# monitor_x NAME: where the monitor starts across.
monitor_x() { [ "$1" = L ] && echo 0 || echo 1920; }

# edge_geometry P X: "hidden|shown|strip point|grip point" of edge P of the monitor at X.
edge_geometry() {
    local p=$1 x=$2 cx=$(($2 + 960 - 310)) cy=320
    case $p in
        0) echo "$x $cy 1 441|$x $cy 621 441|$x 540|$((x + 613)) 540" ;;
        1) echo "$cx 0 621 1|$cx 0 621 441|$((x + 960)) 0|$((x + 960)) 433" ;;
        2) echo "$((x + 1919)) $cy 1 441|$((x + 1299)) $cy 621 441|$((x + 1919)) 540|$((x + 1307)) 540" ;;
        3) echo "$cx 1079 621 1|$cx 639 621 441|$((x + 960)) 1079|$((x + 960)) 647" ;;
    esac
}


# expect_inside PID X WHAT: every visible window of the copy lies on the monitor at X.
expect_inside() {
    local id gx gy gw gh
    for id in $(xdotool search --all --onlyvisible --pid "$1" 2>/dev/null); do
        read -r gx gy gw gh < <(window_geometry "$id")
        [ -n "$gw" ] || continue
        [ "$gx" -ge "$2" ] && [ $((gx + gw)) -le $(($2 + 1920)) ] ||
            fail "$3: window $id at $gx $gy ${gw}x$gh reaches beyond the monitor at $2"
    done
}

# expect_blank X WHAT SHOT: the monitor at X shows one colour only, the bare desktop's.
expect_blank() {
    local file=$MEMLET_SHOTS/monitors-$3.png colours
    shot "monitors-$3"
    colours=$(convert "$file" -crop "1920x1080+$1+0" +repage -format '%k' info:)
    [ "$colours" = 1 ] || fail "$2: $colours colours on the monitor at $1, something of the program is there"
}

# Four copies on monitor M, one at each edge: hidden, a click, shown, the grip hides it again,
# and the other monitor stays bare throughout.
check_monitor() {
    local m=$1 x other p pids=() hidden shown strip grip pid i
    x=$(monitor_x "$m")
    [ "$m" = L ] && other=1920 || other=0
    for p in 0 1 2 3; do
        memlet_copy "$m$p" "$(printf '[Options]\r\nScreen=%s\r\nPlacement=%s\r\nDelayShow=50\r\nDelayHide=50\r\n' "$m" "$p")"
        memlet_start_copy "$m$p"
        pids[$p]=$COPY_PID
    done
    for p in 0 1 2 3; do
        IFS='|' read -r hidden shown strip grip < <(edge_geometry "$p" "$x")
        wait_geometry "${pids[$p]}" "$hidden" ||
            fail "$m edge $p hidden at '$(copy_geometry "${pids[$p]}")', not '$hidden'"
    done
    expect_blank "$other" "$m hidden" "$m-hidden"
    for p in 0 1 2 3; do
        IFS='|' read -r hidden shown strip grip < <(edge_geometry "$p" "$x")
        pid=${pids[$p]}
        xdotool mousemove $strip click 1
        # The slide, sampled as it runs.
        for i in $(seq 1 15); do expect_inside "$pid" "$x" "$m edge $p sliding in"; done
        wait_geometry "$pid" "$shown" ||
            fail "$m edge $p after a click on the strip: '$(copy_geometry "$pid")', not '$shown'"
        expect_inside "$pid" "$x" "$m edge $p shown"
        expect_blank "$other" "$m edge $p shown" "$m-$p-shown"
        xdotool mousemove $grip click 1
        for i in $(seq 1 15); do expect_inside "$pid" "$x" "$m edge $p sliding out"; done
        wait_geometry "$pid" "$hidden" ||
            fail "$m edge $p after a click on the grip: '$(copy_geometry "$pid")', not '$hidden'"
        echo "$m	$p	$hidden	$shown"
    done
    COPIES="${pids[*]}"
}

stop_copies() {
    local pid
    for pid in $COPIES; do kill "$pid"; done
    for pid in $COPIES; do wait "$pid" 2>/dev/null || true; done
}

check_monitor L
stop_copies
check_monitor R

# R goes: the copies docked on it wait at the primary's edges; it comes back: they return.
xrandr --delmonitor R >/dev/null
pids=($COPIES)
for p in 0 1 2 3; do
    IFS='|' read -r hidden _ _ _ < <(edge_geometry "$p" 0)
    wait_geometry "${pids[$p]}" "$hidden" ||
        fail "R gone, edge $p at '$(copy_geometry "${pids[$p]}")', not '$hidden'"
done
shot monitors-R-gone
set_monitor R 1920
for p in 0 1 2 3; do
    IFS='|' read -r hidden _ _ _ < <(edge_geometry "$p" 1920)
    wait_geometry "${pids[$p]}" "$hidden" ||
        fail "R back, edge $p at '$(copy_geometry "${pids[$p]}")', not '$hidden'"
done
echo "R went and came back"

# The options page with the monitor list, with R away (the list says so) and at scale 1.5.
options_shot() {
    local name=$1 f=$2 win wx wy ww
    IFS='|' read -r _ _ strip _ < <(edge_geometry 0 0)
    win=$(memlet_slide_in $strip) || fail "$name: the window did not slide in"
    # At its place once the slide has ended: all of it on the screen.
    for _ in $(seq 1 50); do
        win=$(memlet_window)
        read -r wx wy ww _ < <(window_geometry "$win")
        [ "${ww:-0}" = "$(round "621 * $f")" ] && break
        sleep 0.1
    done
    # The shown window is a new native one, made just after the slide.
    wait_long main_focused || fail "$name: the shown window did not get the focus: $(focus_is)"
    win=$(memlet_window)
    read -r wx wy ww _ < <(window_geometry "$win")
    # The second main tab "Настройки".
    xdotool mousemove $((wx + $(round "130 * $f"))) $((wy + $(round "14 * $f"))) click 1
    settle "$win"
    grab -window "$win" "$MEMLET_SHOTS/monitors-options-$name.png"
    # The list open, over the page.
    xdotool mousemove $((wx + $(round "400 * $f"))) $((wy + $(round "200 * $f"))) click 1
    wait_for memlet_popup || fail "$name: the list did not drop down"
    settle "$win"
    grab -window root -crop "$(round "621 * $f")x$(round "700 * $f")+$wx+$wy" \
        "$MEMLET_SHOTS/monitors-list-$name.png"
    xdotool key Escape
}
# round EXPR: the product, to the nearest integer.
round() { awk "BEGIN { printf \"%d\", ($1) + 0.5 }"; }
stop_copies
printf '[Options]\r\nScreen=R\r\nPlacement=0\r\n' >"$APPDIR/memlet.ini"
xrandr --delmonitor R >/dev/null
memlet_start
options_shot scale1-R-gone 1
memlet_stop
set_monitor R 1920
printf 'Xft.dpi: 144\n' | xrdb -merge
printf '[Options]\r\nScreen=\r\nPlacement=0\r\n' >"$APPDIR/memlet.ini"
memlet_start
options_shot scale1.5 1.5
memlet_stop
echo ok
