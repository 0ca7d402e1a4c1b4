#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What each way of ending costs and keeps, in the real program on a private Xvfb display under
# openbox: the time from the request to the process gone (median, least and most of ROUNDS),
# and in how many rounds the text typed just before reached the note file. The last line is the
# time from the last key to the text on disk by the automatic save, which bounds what a SIGKILL
# can take. The log-out needs the test session manager (build/tests/desktop/memlet_minisession,
# or MEMLET_MINISESSION).
#   bench/ending.sh [ROUNDS]   5 rounds by default; MEMLET_BIN names the program
#                              (build/app/memlet by default)
set -euo pipefail
bench_dir=$(cd "$(dirname "$0")" && pwd)
export MEMLET_BIN=${MEMLET_BIN:-$bench_dir/../build/app/memlet}
export MEMLET_SHOTS=${MEMLET_SHOTS:-/tmp/memlet-bench-shots}
source "$bench_dir/../tests/desktop/lib.sh"
rounds=${1:-5}
desktop_test_begin openbox

crlf() { printf '%s\r\n' "$@"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# A fresh program folder with the note Work ("start") remembered; LOOK gives its look file.
prepare() {  # prepare [LOOK]
    rm -rf "$APPDIR/Data" "$APPDIR/memlet.ini"
    mkdir -p "$APPDIR/Data"
    crlf Work > "$APPDIR/Data/noteslist"
    crlf "[Options]" "CurrentNoteName=Work" > "$APPDIR/memlet.ini"
    printf 'start' > "$APPDIR/Data/Work.note"
    if [ -n "${1:-}" ]; then crlf "[Options]" "$1" > "$APPDIR/Data/Work.ini"; fi
}

kept() { [ "$(cat "$APPDIR/Data/Work.note")" = "start typed" ]; }

# Times ACTION (a command run on the started program) until the process is gone.
measure() {  # measure LABEL SETUP ACTION
    local label=$1 setup=$2 action=$3 times=() keeps=0 round start
    for round in $(seq 1 "$rounds"); do
        "$setup"
        start=$(now_ms)
        "$action"
        while kill -0 "$MEMLET_PID" 2>/dev/null; do sleep 0.005; done
        times+=($(($(now_ms) - start)))
        wait "$MEMLET_PID" 2>/dev/null || true
        MEMLET_PID=""
        if kept; then keeps=$((keeps + 1)); fi
        new_display_if_killed
    done
    summary "$label" "${times[@]}"
    if [ "$setup" = typed ]; then echo "   the typed text kept in $keeps of $rounds"; fi
}

summary() {  # summary LABEL MS...
    local label=$1
    shift
    printf '%s\n' "$@" | sort -n | awk -v label="$label" '{ v[NR] = $1 }
        END { printf "%-42s median %5d ms  (%d to %d)\n", label, v[int((NR + 1) / 2)], v[1], v[NR] }'
}

typed() { prepare; memlet_start; memlet_type_shown ' typed'; }
hidden() { prepare; memlet_start; sleep 0.3; }
startup_box() {
    prepare "BkColor=white"
    (cd "$APPDIR" && exec ./memlet) >"$APPDIR/stdout.log" 2>&1 &
    MEMLET_PID=$!
    wait_for xdotool search --all --onlyvisible --pid "$MEMLET_PID" --name '^Memlet2$'
}

sigterm() { kill -TERM "$MEMLET_PID"; }
alt_f4() { xdotool key --clearmodifiers alt+F4; }
close_request() { wmctrl -i -c "$(memlet_window)"; }
windowkill() { xdotool windowkill "$(memlet_window)"; }
kill_x() {
    local xvfb
    read -r xvfb _ <<<"$MEMLET_DESKTOP_PIDS"
    kill -9 "$xvfb"
    display_killed=$xvfb
}
# After a killed X server: its leftovers go, and a new display comes for the next round.
new_display_if_killed() {
    [ -n "$display_killed" ] || return 0
    wait "$display_killed" 2>/dev/null || true
    rm -f "/tmp/.X${DISPLAY#:}-lock" "/tmp/.X11-unix/X${DISPLAY#:}"
    desktop_stop
    desktop_start openbox
    display_killed=""
}
display_killed=""

measure "SIGTERM, hidden" hidden sigterm
measure "SIGTERM, shown with unsaved text" typed sigterm
measure "SIGTERM while a start-up box is up" startup_box sigterm
measure "Alt+F4, unsaved text (slides out first)" typed alt_f4
measure "_NET_CLOSE_WINDOW, unsaved text" typed close_request
measure "xdotool windowkill, unsaved text" typed windowkill
measure "X server killed, unsaved text" typed kill_x

# A log-out through the test session manager, when it is built: save for the shutdown, then die.
session_bin=${MEMLET_MINISESSION:-$bench_dir/../build/tests/desktop/memlet_minisession}
if [ -x "$session_bin" ]; then
    "$session_bin" >"$APPDIR/session.log" 2>&1 &
    session=$!
    TEST_PIDS=$session
    wait_for test -s "$APPDIR/session.log"
    SESSION_MANAGER=$(head -1 "$APPDIR/session.log")
    export SESSION_MANAGER
    log_out() { kill -USR1 "$session"; }
    measure "log-out (XSMP), unsaved text" typed log_out
    unset SESSION_MANAGER
fi

# The automatic save: from the last key to the text in the file.
times=()
for round in $(seq 1 "$rounds"); do
    typed
    start=$(now_ms)
    until kept; do sleep 0.01; done
    times+=($(($(now_ms) - start)))
    kill -TERM "$MEMLET_PID"
    wait "$MEMLET_PID" 2>/dev/null || true
    MEMLET_PID=""
done
summary "last key to the text on disk (autosave)" "${times[@]}"
