#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Twenty copies started at once in one program folder: exactly one keeps running, every other
# one shows the second-instance warning and ends after OK. A second round after the survivor was
# killed shows that the lock died with it. The settings file the copies all wrote at start stays
# whole.
#   race.sh [COPIES] [ROUNDS]   20 copies, 2 rounds by default
source "$(dirname "$0")/../desktop/lib.sh"
COPIES=${1:-20}
ROUNDS=${2:-2}
WARNING='^Memlet 2: повторный запуск $'
desktop_test_begin openbox

pids=()
cleanup_race() {
    local pid
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    desktop_test_cleanup
}
trap cleanup_race EXIT

alive() { local n=0 pid; for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && n=$((n + 1)); done; echo $n; }
# The copies that own a window of this title; one search over all windows is far quicker than
# one per copy.
owners() {  # owners TITLE [--onlyvisible]
    local w
    for w in $(xdotool search ${2:-} --name "$1" 2>/dev/null); do
        xdotool getwindowpid "$w" 2>/dev/null || true
    done | sort -u
}
warned() { owners "$WARNING" | wc -l; }
mains() { owners '^Memlet$' --onlyvisible; }

for round in $(seq 1 "$ROUNDS"); do
    pids=()
    for _ in $(seq 1 "$COPIES"); do
        (cd "$APPDIR" && exec ./memlet) >>"$APPDIR/stdout.log" 2>&1 &
        pids+=($!)
    done
    for _ in $(seq 1 100); do
        [ "$(warned)" = $((COPIES - 1)) ] && [ "$(mains | wc -l)" = 1 ] && break
        sleep 0.2
    done
    w=$(warned)
    survivors=$(mains)
    echo "round $round: $COPIES started, $w warned, main window in $(echo "$survivors" | wc -w) copy"
    [ "$w" = $((COPIES - 1)) ] || fail "round $round: $w warnings for $COPIES copies"
    [ "$(echo "$survivors" | wc -w)" = 1 ] || fail "round $round: main windows in: $survivors"
    owners "$WARNING" | grep -qx "$survivors" && fail "round $round: the running copy was warned"
    # OK on each warning; those copies end, the one that owns the lock runs on.
    for box in $(xdotool search --name "$WARNING" 2>/dev/null); do
        # Not --sync: that would wait for ever on a box that went away meanwhile.
        xdotool windowactivate "$box" 2>/dev/null || continue
        wait_for bash -c "[ \"\$(xdotool getactivewindow)\" = $box ]" || true
        xdotool key Return
    done
    for _ in $(seq 1 200); do [ "$(alive)" = 1 ] && break; sleep 0.1; done
    [ "$(alive)" = 1 ] || fail "round $round: $(alive) copies still running after OK"
    kill -0 "$survivors" 2>/dev/null || fail "round $round: the copy with the window ended"
    for pid in "${pids[@]}"; do
        [ "$pid" = "$survivors" ] && continue
        wait "$pid" || fail "round $round: a warned copy ended with status $?"
    done
    lines=$(tr -d '\r' < "$APPDIR/memlet.ini" | sort | tr '\n' ' ')
    [ "$lines" = "FocusNoteOnSelect=1 FocusOnTrayClick=1 [Options] " ] \
        || fail "round $round: settings file after the race: $(cat -A "$APPDIR/memlet.ini")"
    echo "round $round: $((COPIES - 1)) ended after OK, one runs on"
    # The lock goes with the process, however it ends.
    kill -9 "$survivors"
    wait "$survivors" 2>/dev/null || true
done
grep 'memlet:' "$APPDIR/stdout.log" && fail "the copies reported errors"
echo ok
