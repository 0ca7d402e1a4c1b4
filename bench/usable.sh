# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by bench/run: the start to a usable window, Memlet against its peer in the same rounds.
#   usable   exec to the window mapped at its full size AND answering a _NET_WM_PING sent once
#            it is (its event loop free), timed from outside by `xwatch usable`; then the longest
#            wait for a ping every 5 ms over the next $MEMLET_BENCH_USABLE_SETTLE (300) ms, so
#            that work put off just past the first answer is seen. Memlet starts with `--show`
#            and the slide in turned off ("isAnimatedShow=0"), one small note current: its
#            window appears at once. The peer is a QListWidget and a QPlainTextEdit side by side
#            in one window of the same size (bench/listtext_window.cpp).
#            $MEMLET_BENCH_USABLE_RUNS (21) rounds after a warm-up round, the two taking turns
#            to go first, 0.3 s apart so that each starts on a settled desktop; the ratio is
#            taken per round. $MEMLET_BENCH_USABLE_BASE names another Memlet binary measured the
#            same way in the same rounds ("before").
# Uses bench/run's $work, $templates, $build, $xwatch, memlet_dir, desktop_start and finish.

usable_runs=${MEMLET_BENCH_USABLE_RUNS:-21}
usable_settle=${MEMLET_BENCH_USABLE_SETTLE:-300}
listtext_bin=$build/bench/bench_listtext_window
usable_base=${MEMLET_BENCH_USABLE_BASE:-}
usable_cases="listtext memlet"
[ -n "$usable_base" ] && usable_cases="listtext memlet base"

# usable_launch DIR NAME PROGRAM [ARGS...]: sets PID and appends "usable-ms full-size-ms
# longest-wait-after-ms" to $work/usable.$USABLE_CASE.
usable_launch() {
    local dir=$1 name=$2 out
    shift 2
    out=$(cd "$dir" && XWATCH_LOG=$work/programs.log "$xwatch" usable "$name" "621 441" \
        "$usable_settle" "$@")
    PID=${out%% *}
    BENCH_PIDS="$BENCH_PIDS $PID"
    echo "${out#* }" | awk '{ printf "%.1f %.1f %s\n", $1 / 1e6, $2 / 1e6, $5 }' >>"$work/usable.$USABLE_CASE"
}

usable_measure() {
    mkdir -p "$templates/noslide"
    cp -r "$templates/note/." "$templates/noslide/"
    printf '[Options]\r\nCurrentNoteName=Work\r\nisAnimatedShow=0\r\n' >"$templates/noslide/memlet.ini"
    desktop_start
    local round c
    for round in $(seq 0 "$usable_runs"); do
        # The cases take turns: each goes first in its share of the rounds.
        local order
        order=$(echo $usable_cases | tr ' ' '\n' | awk -v r="$round" '{ c[NR - 1] = $0 } END { for (i = 0; i < NR; ++i) print c[(i + r) % NR] }')
        for c in $order; do
            USABLE_CASE=$c
            [ "$round" -eq 0 ] && USABLE_CASE=warmup
            case $c in
                memlet) usable_launch "$(memlet_dir noslide)" Memlet ./memlet --show ;;
                base)
                    local dir
                    dir=$(memlet_dir noslide)
                    cp "$usable_base" "$dir/memlet"
                    usable_launch "$dir" Memlet ./memlet --show
                    ;;
                listtext) usable_launch "$work" ListText "$listtext_bin" ;;
            esac
            finish
            # The window manager is done with the window that went before the next start.
            sleep 0.3
        done
    done
    desktop_stop
}

usable_report() {
    local f
    echo "Start to a usable window (exec to mapped at full size and answering a ping, ms), the"
    echo "longest wait for a ping over the next ${usable_settle} ms: medians [interquartile range] of $usable_runs;"
    echo "the ratio per round against the list-and-text window."
    {
        echo "program|usable, ms|÷ list and text|at full size, ms|longest wait after, ms"
        for c in $usable_cases; do
            f=$work/usable.$c
            awk '{ print $1 }' "$f" >"$f.usable"
            case $c in
                memlet) l="Memlet, --show, no slide" ;;
                base) l="before, --show, no slide" ;;
                *) l="QListWidget + QPlainTextEdit" ;;
            esac
            echo "$l|$(spread 1 <"$f.usable")|$(paired "$f.usable" "$work/usable.listtext.usable")|$(awk '{ print $2 }' "$f" | spread 1)|$(awk '{ print $3 }' "$f" | spread 1)"
        done
    } | table
    [ -n "$usable_base" ] &&
        echo "  Memlet ÷ before, per round: $(paired "$work/usable.memlet.usable" "$work/usable.base.usable")"
    echo "  samples (usable ms), in round order:"
    for c in $usable_cases; do echo "  $c: $(tr '\n' ' ' <"$work/usable.$c.usable")"; done
    echo
}
