#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One copy per program folder, whatever the environment: copies started with another runtime
# folder, or none, are refused with the warning and end after OK. A lock that cannot be made is
# reported as an error, not as a copy that runs.
source "$(dirname "$0")/lib.sh"
desktop_test_begin openbox
WARNING='^Memlet 2: повторный запуск $'

# Real runtime folders: Qt ignores one that is not private to the user.
mkdir -p "$APPDIR/run1" "$APPDIR/run2" && chmod 700 "$APPDIR/run1" "$APPDIR/run2"
XDG_RUNTIME_DIR=$APPDIR/run1 memlet_start
[ -f "$APPDIR/.memlet.lock" ] || fail "no lock file beside the settings file: $(ls -A "$APPDIR")"

second_copy_is_refused() {  # second_copy_is_refused LABEL COMMAND...
    local label=$1
    shift
    (cd "$APPDIR" && exec "$@") >>"$APPDIR/second.log" 2>&1 &
    local second=$!
    TEST_PIDS=$second
    wait_for xdotool search --all --pid "$second" --name "$WARNING" ||
        fail "$label: the second copy runs without a warning"
    local box
    box=$(xdotool search --all --pid "$second" --name "$WARNING" | head -1)
    xdotool windowactivate --sync "$box" key Return
    wait_for bash -c "! kill -0 $second 2>/dev/null" || fail "$label: the second copy did not end after OK"
    kill -0 "$MEMLET_PID" || fail "$label: the first copy ended"
    TEST_PIDS=""
}

second_copy_is_refused "another runtime folder" env XDG_RUNTIME_DIR="$APPDIR/run2" ./memlet
second_copy_is_refused "no runtime folder" env -u XDG_RUNTIME_DIR ./memlet
second_copy_is_refused "another settings file" env XDG_RUNTIME_DIR="$APPDIR/run2" ./memlet other
kill "$MEMLET_PID"
wait "$MEMLET_PID" 2>/dev/null || true
MEMLET_PID=""

# Neither the program folder nor the user's own folder can hold the lock file.
rm -f "$APPDIR/.memlet.lock" && mkdir "$APPDIR/.memlet.lock"
: > "$APPDIR/no-share"
(cd "$APPDIR" && exec env XDG_DATA_HOME="$APPDIR/no-share" ./memlet) >"$APPDIR/stdout.log" 2>&1 &
MEMLET_PID=$!
wait_for xdotool search --all --pid "$MEMLET_PID" --name '^Memlet2$' ||
    fail "no error box for a lock that cannot be made"
xdotool search --all --pid "$MEMLET_PID" --name "$WARNING" >/dev/null 2>&1 &&
    fail "a lock that cannot be made was reported as a running copy"
shot lock-failure
box=$(xdotool search --all --pid "$MEMLET_PID" --name '^Memlet2$' | head -1)
xdotool windowactivate --sync "$box" key Return
wait_for memlet_mapped || fail "the copy did not run on after the error"
echo "ok"
