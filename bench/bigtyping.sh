#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What typing into a 10 MB note costs the user, in the real program on a private Xvfb display
# under openbox: the longest time the window does not answer while the user types across its
# automatic save (xwatch sends the window a _NET_WM_PING every 5 ms and times each reply, which
# only the program's event loop gives), and the time from a click into another window after a
# key to the first step of the slide-out (from the window's ConfigureNotify; the window is gone
# after the slide, so pings cannot follow it there).
#   bench/bigtyping.sh [ROUNDS]   5 rounds by default; MEMLET_BIN names the program
#                                 (build/app/memlet by default), XWATCH the watcher
#                                 (built from bench/xwatch.c when not given)
set -euo pipefail
bench_dir=$(cd "$(dirname "$0")" && pwd)
export MEMLET_BIN=${MEMLET_BIN:-$bench_dir/../build/app/memlet}
export MEMLET_SHOTS=${MEMLET_SHOTS:-/tmp/memlet-bench-shots}
source "$bench_dir/../tests/desktop/lib.sh"
rounds=${1:-5}
xwatch=${XWATCH:-}
if [ -z "$xwatch" ]; then
    xwatch=$(mktemp /tmp/memlet-xwatch.XXXXXX)
    cc -O2 -o "$xwatch" "$bench_dir/xwatch.c" -lxcb
fi
desktop_test_begin openbox

prepare() {
    rm -rf "$APPDIR/Data"
    mkdir -p "$APPDIR/Data"
    printf 'Big\r\nSmall\r\n' >"$APPDIR/Data/noteslist"
    awk 'BEGIN { for (i = 0; size < 10000000; i++) {
        line = "line " i " of a big note, with some words to wrap"; printf "%s\r\n", line
        size += length(line) + 2 } }' >"$APPDIR/Data/Big.note"
    printf 'small\r\n' >"$APPDIR/Data/Small.note"
    printf '[Options]\r\nCurrentNoteName=Big\r\n' >"$APPDIR/memlet.ini"
}

# pinged MS ACTION: pings the main window for MS while ACTION runs; prints the longest block.
pinged() {
    local out=$APPDIR/pings.out pinger i
    : >"$out"
    "$xwatch" pings "$MEMLET_PID" Memlet "$1" 5 >"$out" &
    pinger=$!
    for i in $(seq 1 200); do grep -q ready "$out" && break; sleep 0.01; done
    "$2"
    wait "$pinger" || echo "bench: the window left pings unanswered" >&2
    sed -n 2p "$out" | awk '{ print $3 }'
}

# Ten keys a second for 3 s: the automatic save falls within (1.9 s after the first key).
typing() {
    local i
    for i in $(seq 1 30); do xdotool type --delay 0 "x"; sleep 0.1; done
}
# A key, then a click into the other window: the window saves and slides out. Prints the ms from
# the click to the first step of the slide.
leaving() {
    local out=$APPDIR/frames.out i click
    : >"$out"
    "$xwatch" frames "$MEMLET_PID" Memlet "0 320 1 441" 10000 >"$out" &
    local watcher=$!
    for i in $(seq 1 200); do grep -q ready "$out" && break; sleep 0.01; done
    if [ "$1" = typed ]; then xdotool type --delay 0 "y"; fi
    sleep 0.05
    click=$(date +%s%N)
    xdotool mousemove 1500 200 click 1
    wait "$watcher" || echo "bench: the window did not slide out" >&2
    sed -n 2p "$out" | awk -v c="$click" '{ printf "%.1f\n", ($2 - c) / 1e6 }'
}

other_window 300x300+1400+100
typed=() hidden=() untouched=()
for round in $(seq 1 "$rounds"); do
    prepare
    memlet_start
    memlet_slide_in 0 540 >/dev/null || fail "the window did not slide in"
    # The big note goes into the editor in pieces: let them all come.
    sleep 4
    # Into the editor.
    xdotool mousemove 300 600 click 1
    wait_long main_focused || fail "the editor never got the keyboard focus: $(focus_is)"
    xdotool key --clearmodifiers ctrl+End
    sleep 0.5
    typed+=("$(pinged 4500 typing)")
    sleep 2.5
    hidden+=("$(leaving typed)")
    # Shown again, nothing typed: what the slide-out costs without a save.
    memlet_slide_in 0 540 >/dev/null || fail "the window did not slide in again"
    xdotool mousemove 300 600 click 1
    wait_long main_focused || fail "the editor never got the keyboard focus again"
    sleep 0.5
    untouched+=("$(leaving untouched)")
    memlet_stop
    tail -c 64 "$APPDIR/Data/Big.note" | tr -d '\r\n' | grep -q 'xy$' ||
        echo "bench: round $round: the typing did not reach the file" >&2
done

summary() {
    local label=$1
    shift
    printf '%s\n' "$@" | sort -n | awk -v label="$label" '{ v[NR] = $1 }
        END { printf "%-44s median %6.1f ms  (%.1f to %.1f)\n", label, v[int((NR + 1) / 2)], v[1], v[NR] }'
}
summary "typing into a 10 MB note, across the autosave" "${typed[@]}"
summary "a click elsewhere after a key: to the slide-out" "${hidden[@]}"
summary "the same, nothing typed" "${untouched[@]}"
[ -n "${XWATCH:-}" ] || rm -f "$xwatch"
