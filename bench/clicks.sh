# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by bench/run (`wants clicks`): the time from a click into another program's window to
# the first move of Memlet's slide-out (`xwatch frames`: the window's first geometry change),
# under each window manager in $MEMLET_BENCH_CLICK_WMS (openbox xfwm4 metacity icewm fluxbox),
# $MEMLET_BENCH_CLICK_ROUNDS (5) rounds each: shown by a click on the strip, focused by a click
# into the note, then a click into an xlogo window beside it.

click_wms=${MEMLET_BENCH_CLICK_WMS:-openbox xfwm4 metacity icewm fluxbox}
click_rounds=${MEMLET_BENCH_CLICK_ROUNDS:-5}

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
