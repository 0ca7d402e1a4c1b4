# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the dock matrix tests: the four edges of one display, checked on four copies of the
# program that run side by side, one docked at each edge.
#   edges_check LABEL SCALE   starts the copies on the current display (its window manager up,
#                             the test's environment set for Qt), checks every edge at that
#                             display scale and appends what it measured to $MEASURED
# Each check: hidden, exactly the grip's outer line, one device pixel, in the middle of the edge,
# with no focus and no taskbar entry; a click on that line slides the window in to its exact
# shown geometry and gives it the focus; activating another window slides it out again, and so
# does a click on the grip of the shown window.

# parallel_sessions FUNC LABEL...: runs FUNC LABEL for each label in a subshell of its own, each
# with its own display, as many at once as there are processors (a session starts a window
# manager and four programs, which two cores do not start all at once within the tests' waits);
# prints the log of each that failed and returns 1 if any did.
parallel_sessions() {
    local func=$1 label entry failed=0 jobs
    shift
    jobs=$(nproc)
    local running=()
    for label in "$@"; do
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.1; done
        ("$func" "$label") >"$MEMLET_SHOTS/$func-$label.log" 2>&1 &
        running+=("$!:$label")
    done
    for entry in "${running[@]}"; do
        wait "${entry%%:*}" ||
            { failed=1; echo "--- ${entry#*:}"; cat "$MEMLET_SHOTS/$func-${entry#*:}.log"; }
    done
    return $failed
}

# round X: to the nearest integer, halves up.
round() { awk -v x="$1" 'BEGIN { printf "%d", x + 0.5 }'; }

# work_area: "x y w h" of what the panels leave free, in device pixels (the whole screen
# without panels); a window manager that sets no _NET_WORKAREA has none.
work_area() {
    local area
    area=$(xprop -root _NET_WORKAREA 2>/dev/null | awk -F'= ' '/=/{split($2, a, ", "); print a[1], a[2], a[3], a[4]}')
    [ -n "$area" ] && echo "$area" || xdpyinfo | awk '/dimensions:/{split($2, s, "x"); print 0, 0, s[1], s[2]}'
}

# edge_geometry P SCALE: "hidden|shown|strip point|grip point" in device pixels. The hidden strip
# lies on the screen's edge, the shown window against the panels' inner side; both are centred
# within what the panels leave free.
edge_geometry() {
    local p=$1 f=$2 sw sh w h cx cy g fx fy fw fh
    read -r sw sh < <(xdpyinfo | awk '/dimensions:/{split($2, s, "x"); print s[1], s[2]}')
    read -r fx fy fw fh < <(work_area)
    w=$(round "$(echo "621 * $f" | bc -l)")
    h=$(round "$(echo "441 * $f" | bc -l)")
    g=$(round "$(echo "8 * $f" | bc -l)")  # the middle of the 16-pixel grip
    cx=$((fx + fw / 2 - w / 2))
    cy=$((fy + fh / 2 - h / 2))
    local mx=$((cx + w / 2)) my=$((cy + h / 2)) r=$((fx + fw)) b=$((fy + fh))
    case $p in
        0) echo "0 $cy 1 $h|$fx $cy $w $h|0 $my|$((fx + w - g)) $my" ;;
        1) echo "$cx 0 $w 1|$cx $fy $w $h|$mx 0|$mx $((fy + h - g))" ;;
        2) echo "$((sw - 1)) $cy 1 $h|$((r - w)) $cy $w $h|$((sw - 1)) $my|$((r - w + g)) $my" ;;
        3) echo "$cx $((sh - 1)) $w 1|$cx $((b - h)) $w $h|$mx $((sh - 1))|$mx $((b - h + g))" ;;
    esac
}


active_window() { xdotool getactivewindow 2>/dev/null || echo none; }
other_active() { [ "$(active_window)" = "$other" ]; }

# No window of the program is in a taskbar: each one it has in the window manager's client list
# asks to be left out, or is a dock window (which no taskbar lists).
expect_no_taskbar_entry() {
    local pid=$1 what=$2 id
    for id in $(xprop -root _NET_CLIENT_LIST | tr -d ',' | grep -o '0x[0-9a-f]*'); do
        [ "$(xprop -id "$id" _NET_WM_PID 2>/dev/null | awk '{print $3}')" = "$pid" ] || continue
        xprop -id "$id" _NET_WM_STATE _NET_WM_WINDOW_TYPE | grep -q 'SKIP_TASKBAR\|TYPE_DOCK' ||
            fail "$what: window $id of the program has a taskbar entry"
    done
}

edges_check() {
    local label=$1 f=$2 p pids=() other
    other_window 200x200+100+100
    # Asked again until the window manager has taken the window in; a click in it as a user
    # would, where the request is not followed.
    wait_long bash -c "xdotool windowactivate $other; [ \"\$(xdotool getactivewindow)\" = $other ] ||
        { xdotool mousemove --window $other 100 100 click 1; false; }" ||
        fail "$label: the other window $other never got the focus: $(active_window) has it, $(xwininfo -id "$other" | grep 'Map State')"
    for p in 0 1 2 3; do
        memlet_copy "edge$p" "$(printf '[Options]\r\nPlacement=%s\r\nDelayShow=25\r\nDelayHide=25\r\n' "$p")"
        memlet_start_copy "edge$p"
        pids[$p]=$COPY_PID
    done
    local hidden shown strip grip id
    for p in 0 1 2 3; do
        IFS='|' read -r hidden shown strip grip < <(edge_geometry "$p" "$f")
        wait_geometry "${pids[$p]}" "$hidden" ||
            fail "$label edge $p hidden at '$(copy_geometry "${pids[$p]}")', not '$hidden'"
        expect_no_taskbar_entry "${pids[$p]}" "$label edge $p hidden"
    done
    # Four programs started and docked: the focus never left the other window.
    [ "$(active_window)" = "$other" ] || fail "$label: a hidden strip took the focus at its start"
    shot "dock-$label-hidden"
    for p in 0 1 2 3; do
        IFS='|' read -r hidden shown strip grip < <(edge_geometry "$p" "$f")
        local pid=${pids[$p]}
        xdotool mousemove $strip click 1
        wait_geometry "$pid" "$shown" ||
            fail "$label edge $p after a click on the strip: '$(copy_geometry "$pid")', not '$shown'"
        wait_for bash -c "[ \"\$(xdotool getactivewindow)\" = $(memlet_window "$pid") ]" ||
            fail "$label edge $p: the shown window did not get the focus"
        expect_no_taskbar_entry "$pid" "$label edge $p shown"
        shot "dock-$label-$p-shown"
        xdotool windowactivate "$other" 2>/dev/null || true
        wait_geometry "$pid" "$hidden" ||
            fail "$label edge $p after activating another window: '$(copy_geometry "$pid")', not '$hidden'"
        id=$(memlet_window "$pid")
        xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE ||
            fail "$label edge $p: not on top after a hide"
        expect_no_taskbar_entry "$pid" "$label edge $p hidden again"
        still_for 0.3 other_active || fail "$label edge $p: the hidden strip took the focus back"
        # In again, and out by a click on the grip: the focus goes on to the other window.
        xdotool mousemove $strip click 1
        wait_geometry "$pid" "$shown" || fail "$label edge $p: not shown again: '$(copy_geometry "$pid")'"
        xdotool mousemove $grip click 1
        wait_geometry "$pid" "$hidden" ||
            fail "$label edge $p after a click on the grip: '$(copy_geometry "$pid")', not '$hidden'"
        wait_for other_active || fail "$label edge $p: the focus stayed on the hidden window: $(active_window) not $other (ours $(memlet_window "$pid"))"
        echo "$label	$p	$hidden	$shown" >>"$MEASURED"
    done
}
