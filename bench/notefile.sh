#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The note's file in the real program on a private Xvfb display under openbox, median, least and
# most of ROUNDS:
#   - steady typing (a key every 200 ms, never a pause of a second): the time from the first key
#     to the text on disk, which bounds what a SIGKILL can take while the user types on;
#   - another program replaces the open note's file: the time until the window shows the new
#     text (a screenshot of the window that differs from the one before).
#   bench/notefile.sh [ROUNDS]   5 rounds by default; MEMLET_BIN names the program
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export MEMLET_BIN=${MEMLET_BIN:-$here/../build/app/memlet}
export MEMLET_SHOTS=${MEMLET_SHOTS:-/tmp/memlet-bench-shots}
source "$here/../tests/desktop/lib.sh"
rounds=${1:-5}
desktop_test_begin openbox

crlf() { printf '%s\r\n' "$@"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
stats() { sort -n | awk '{a[NR]=$1} END {printf "%d ms (%d to %d)\n", a[int((NR+1)/2)], a[1], a[NR]}'; }

mkdir -p "$APPDIR/Data"
crlf Work > "$APPDIR/Data/noteslist"
crlf "[Options]" "CurrentNoteName=Work" > "$APPDIR/memlet.ini"
printf 'start' > "$APPDIR/Data/Work.note"
memlet_start
win=$(memlet_window)
xdotool mousemove 0 540 click 1
wait_for bash -c "[ \"\$(xwininfo -id $win | awk '/Width:/{print \$2}')\" -ge 600 ]"
sleep 0.3
win=$(memlet_window)
xdotool key --clearmodifiers ctrl+End

steady=()
for round in $(seq 1 "$rounds"); do
    before=$(md5sum < "$APPDIR/Data/Work.note")
    xdotool type --delay 200 "$(printf 'steady%.0s' $(seq 1 6))" &
    typing=$!
    start=$(now_ms)
    while [ "$(md5sum < "$APPDIR/Data/Work.note")" = "$before" ]; do sleep 0.01; done
    steady+=($(($(now_ms) - start)))
    wait "$typing"
    sleep 1.5
done

reload=()
for round in $(seq 1 "$rounds"); do
    sleep 1.5
    before=$(import -window "$win" png:- | md5sum)
    printf 'outside %s\r\n' "$round$(printf 'x%.0s' $(seq 1 "$round"))" > "$APPDIR/Data/Work.new"
    start=$(now_ms)
    mv "$APPDIR/Data/Work.new" "$APPDIR/Data/Work.note"
    while [ "$(import -window "$win" png:- | md5sum)" = "$before" ]; do :; done
    reload+=($(($(now_ms) - start)))
done

echo "steady typing, first key to disk: $(printf '%s\n' "${steady[@]}" | stats)"
echo "outside replace to the window showing it: $(printf '%s\n' "${reload[@]}" | stats)"
