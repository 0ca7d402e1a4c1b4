# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by bench/run (`wants slidecost`): the CPU of a slide, Memlet against a bare Qt window
# making the same moves (bench_slide_qt_window: the same sizes and places a step, the same
# pacing, one move a display frame), counted the same way: schedstat of every thread from the
# click to the last geometry change (as the slides section counts), and again 0.2 s after it
# (what the slide left to do: the new native window after it, its first paint).
# Per step in $MEMLET_BENCH_SLIDE_STEPS (1 10 50) and edge in $MEMLET_BENCH_SLIDE_EDGES (0 3:
# left, bottom), $MEMLET_BENCH_SLIDE_ROUNDS (5) rounds, each a fresh start of both programs in
# turn (the order turns every round), one slide in and out not counted, then
# $MEMLET_BENCH_SLIDE_TOGGLES (3) counted; a round's figure is the median of its slides, the
# ratio is taken per round. $MEMLET_BENCH_SLIDE_BASE names another Memlet binary to measure
# beside them (an earlier build: "before").

slidecost_steps=${MEMLET_BENCH_SLIDE_STEPS:-1 10 50}
slidecost_edges=${MEMLET_BENCH_SLIDE_EDGES:-0 3}
slidecost_rounds=${MEMLET_BENCH_SLIDE_ROUNDS:-5}
slidecost_toggles=${MEMLET_BENCH_SLIDE_TOGGLES:-3}
slide_peer_bin=$build/bench/bench_slide_qt_window
# Another Memlet binary measured beside them, "before" in the table (a build of an earlier commit).
slidecost_base=${MEMLET_BENCH_SLIDE_BASE:-}
slidecost_cases="memlet peer"
[ -n "$slidecost_base" ] && slidecost_cases="memlet peer base"

#              hidden (x y w h)   shown (x y w h)     the strip   the grip when shown
slidecost_at=("0 320 1 441|0 320 621 441|0 540|620 540"
    "650 0 621 1|650 0 621 441|960 0|960 440"
    "1919 320 1 441|1299 320 621 441|1919 540|1299 540"
    "650 1079 621 1|650 639 621 441|960 1079|960 639")

# slide_cpu WINDOW GEOMETRY X Y: clicks at X Y, waits for the window WINDOW of $PID to reach
# GEOMETRY; prints "cpu-ms-to-the-last-change cpu-ms-0.2-s-after".
slide_cpu() {
    local out=$work/slidecost.out c0 c1 c2 i watcher
    : >"$out"
    "$xwatch" frames "$PID" "$1" "$2" 10000 >"$out" &
    watcher=$!
    for i in $(seq 1 200); do grep -q ready "$out" && break; sleep 0.01; done
    c0=$(cpu_ns "$PID")
    xdotool mousemove "$3" "$4" click 1
    wait "$watcher" || { echo "bench: $1 never reached $2" >&2; return 1; }
    c1=$(cpu_ns "$PID")
    sleep 0.2
    c2=$(cpu_ns "$PID")
    awk -v a="$((c1 - c0))" -v b="$((c2 - c0))" 'BEGIN { printf "%.2f %.2f\n", a / 1e6, b / 1e6 }'
}

# slidecost_round CASE EDGE STEP: one start, slides in and out; appends the medians of the
# counted ones to $work/sc.{in,out}.CASE.EDGE.STEP ("to-last tail").
slidecost_round() {
    local c=$1 p=$2 step=$3 window hidden shown strip grip i dir
    IFS='|' read -r hidden shown strip grip <<<"${slidecost_at[$p]}"
    if [ "$c" != peer ]; then
        dir=$(memlet_dir plain)
        [ "$c" = base ] && cp "$slidecost_base" "$dir/memlet"
        printf '[Options]\r\nPlacement=%s\r\nDelayShow=%s\r\nDelayHide=%s\r\n' "$p" "$step" "$step" >"$dir/memlet.ini"
        window=Memlet
        launch "$dir" Memlet ./memlet
    else
        window=Slide
        launch "$work" Slide "$slide_peer_bin" "$p" "$step"
    fi
    "$xwatch" geometry "$PID" "$window" "$hidden" 10000 >/dev/null
    sleep 0.3
    : >"$work/sc.round.in"
    : >"$work/sc.round.out"
    for i in $(seq 0 "$slidecost_toggles"); do
        if [ "$i" -eq 0 ]; then
            slide_cpu "$window" "$shown" $strip >/dev/null
            sleep 0.2
            slide_cpu "$window" "$hidden" $grip >/dev/null
        else
            slide_cpu "$window" "$shown" $strip >>"$work/sc.round.in"
            sleep 0.2
            slide_cpu "$window" "$hidden" $grip >>"$work/sc.round.out"
        fi
        sleep 0.2
    done
    for d in in out; do
        echo "$(awk '{ print $1 }' "$work/sc.round.$d" | stats 2 | cut -d' ' -f1)" \
            "$(awk '{ print $2 }' "$work/sc.round.$d" | stats 2 | cut -d' ' -f1)" \
            >>"$work/sc.$d.$c.$p.$step"
    done
    finish
}

desktop_start
for step in $slidecost_steps; do
    for p in $slidecost_edges; do
        for round in $(seq 1 "$slidecost_rounds"); do
            order=$(echo $slidecost_cases | tr ' ' '\n' | awk -v r="$round" '{ c[NR] = $0 }
                END { for (i = 0; i < NR; i++) print c[(i + r) % NR + 1] }')
            for c in $order; do slidecost_round "$c" "$p" "$step"; done
        done
    done
done
desktop_stop

echo "Slide CPU against a bare Qt window making the same moves (ms a slide, to the last change /"
echo "0.2 s after it): medians [interquartile range] of $slidecost_rounds rounds of $slidecost_toggles, ratios per round."
{
    echo "program|edge|step|direction|to last|peer|÷ peer|+0.2 s|peer|÷ peer"
    names=(left top right bottom)
    for c in $slidecost_cases; do
        [ "$c" = peer ] && continue
        for step in $slidecost_steps; do
            for p in $slidecost_edges; do
                for d in in out; do
                    for k in 1 2; do
                        awk -v k="$k" '{ print $k }' "$work/sc.$d.$c.$p.$step" >"$work/sc.m$k"
                        awk -v k="$k" '{ print $k }' "$work/sc.$d.peer.$p.$step" >"$work/sc.q$k"
                    done
                    echo "$([ "$c" = base ] && echo before || echo Memlet)|${names[$p]}|$step|$d|$(spread 1 <"$work/sc.m1")|$(spread 1 <"$work/sc.q1")|$(paired "$work/sc.m1" "$work/sc.q1")|$(spread 1 <"$work/sc.m2")|$(spread 1 <"$work/sc.q2")|$(paired "$work/sc.m2" "$work/sc.q2")"
                done
            done
        done
    done
} | table
echo
