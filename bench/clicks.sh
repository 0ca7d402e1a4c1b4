# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by bench/run (`wants clicks`): the time from a click into another program's window to
# the first move of Memlet's slide-out (`xwatch frames`: the window's first geometry change),
# under each window manager in $MEMLET_BENCH_CLICK_WMS (openbox xfwm4 metacity icewm fluxbox),
# $MEMLET_BENCH_CLICK_ROUNDS (5) rounds each: shown by a click on the strip, focused by a click
# into the note, then a click into an xlogo window beside it.
# Then clicks on the strip's place at the end of a hide, under each window manager in
# $MEMLET_BENCH_STRIP_WMS (openbox xfwm4 metacity), $MEMLET_BENCH_STRIP_ROUNDS (100) each per
# moment, slides at step 50: shown by a click on the strip, hidden by a click on the grip, and a
# click at the strip's place, sent by xwatch through XTest at one of three moments: "size", the
# slide's last step (the window one pixel wide), "unmap", the window withdrawn to be mapped again
# as the strip (or replaced by a new one), and "back", once it is seen at the strip's place
# again. A click that does not show the window within 1.5 s was lost. $MEMLET_BENCH_CLICK_BASE
# names another Memlet binary measured the same way beside it ("before").

click_wms=${MEMLET_BENCH_CLICK_WMS:-openbox xfwm4 metacity icewm fluxbox}
click_rounds=${MEMLET_BENCH_CLICK_ROUNDS:-5}
strip_wms=${MEMLET_BENCH_STRIP_WMS:-openbox xfwm4 metacity}
strip_rounds=${MEMLET_BENCH_STRIP_ROUNDS:-100}
strip_moments=${MEMLET_BENCH_STRIP_MOMENTS:-size unmap back}
strip_cases=memlet
[ -n "${MEMLET_BENCH_CLICK_BASE:-}" ] && strip_cases="memlet base"

for wm in $click_wms; do
    desktop_start "$wm"
    launch "$(memlet_dir note)" Memlet ./memlet
    xlogo -geometry 300x300+1200+100 &
    logo=$!
    BENCH_PIDS="$BENCH_PIDS $logo"
    sleep 1
    for i in $(seq 1 "$click_rounds"); do
        xdotool mousemove 0 540 click 1
        sleep 0.8
        xdotool mousemove 300 600 click 1
        sleep 0.3
        : >"$work/leave.out"
        "$xwatch" frames "$PID" Memlet "0 0 1 1" 10000 >"$work/leave.out" &
        watcher=$!
        for k in $(seq 1 200); do grep -q ready "$work/leave.out" && break; sleep 0.01; done
        t0=${EPOCHREALTIME/./}
        xdotool mousemove 1350 250 click 1
        wait "$watcher" || true
        sed -n 2p "$work/leave.out" | awk -v t0="$t0" '$2 > 0 { printf "%.1f\n", ($2 / 1000 - t0) / 1000 }' \
            >>"$work/leave.$wm"
        sleep 0.5
    done
    stop_pid "$logo"
    forget_pid "$logo"
    finish
    desktop_stop
done

echo "A click into another window to the first move of the slide-out, ms: medians [interquartile"
echo "range] of $click_rounds."
{
    echo "window manager|ms"
    for wm in $click_wms; do echo "$wm|$(spread 1 <"$work/leave.$wm")"; done
} | table
echo

# strip_clicks CASE MOMENT: prints "lost rounds".
strip_clicks() {
    local dir lost=0 sent=0 i watcher
    dir=$(memlet_dir plain)
    [ "$1" = base ] && cp "$MEMLET_BENCH_CLICK_BASE" "$dir/memlet"
    printf '[Options]\r\nPlacement=0\r\nDelayShow=50\r\nDelayHide=50\r\n' >"$dir/memlet.ini"
    launch "$dir" Memlet ./memlet
    "$xwatch" geometry "$PID" Memlet "0 320 1 441" 10000 >/dev/null
    sleep 0.3
    for i in $(seq 1 "$strip_rounds"); do
        xdotool mousemove 0 540 click 1
        "$xwatch" geometry "$PID" Memlet "0 320 621 441" 5000 >/dev/null || { lost=-1; break; }
        sleep 0.15
        if [ "$2" = back ]; then
            xdotool mousemove 620 540 click 1 mousemove 0 540
            # The click the moment the strip is back (XTest from the watcher itself).
            "$xwatch" click "$PID" Memlet "0 320 1 441" 5000 >/dev/null
        else
            # The watcher moves the pointer there and clicks at the moment it is told.
            "$xwatch" clickon "$PID" Memlet "$2" 1 "0 540" 5000 >"$work/clickon" &
            watcher=$!
            for _ in $(seq 1 400); do grep -q ready "$work/clickon" && break; sleep 0.005; done
            xdotool mousemove 620 540 click 1
            # No such moment this time (the slide ended on another width): no click was sent.
            wait "$watcher" || {
                "$xwatch" geometry "$PID" Memlet "0 320 1 441" 2000 >/dev/null || true
                sleep 0.1
                continue
            }
        fi
        sent=$((sent + 1))
        "$xwatch" geometry "$PID" Memlet "0 320 621 441" 1500 >/dev/null || {
            lost=$((lost + 1))
            "$xwatch" geometry "$PID" Memlet "0 320 1 441" 2000 >/dev/null || true
            continue
        }
        sleep 0.15
        xdotool mousemove 620 540 click 1
        "$xwatch" geometry "$PID" Memlet "0 320 1 441" 5000 >/dev/null || true
        sleep 0.1
    done
    finish
    echo "$lost $sent"
}

for wm in $strip_wms; do
    desktop_start "$wm"
    for m in $strip_moments; do
        for c in $strip_cases; do strip_clicks "$c" "$m" >"$work/strip.$c.$m.$wm"; done
    done
    desktop_stop
done

echo "Clicks on the strip's place at a moment of the end of a hide: lost of those sent (of $strip_rounds rounds)."
{
    echo "window manager|program|$(echo $strip_moments | sed 's/ /|/g')"
    for wm in $strip_wms; do
        for c in $strip_cases; do
            line="$wm|$([ "$c" = base ] && echo before || echo Memlet)"
            for m in $strip_moments; do
                read -r lost sent <"$work/strip.$c.$m.$wm"
                line="$line|$lost of $sent"
            done
            echo "$line"
        done
    done
} | table
echo
