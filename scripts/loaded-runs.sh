#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two-core acceptance of the test command: N runs in a row of .ci/run, each in a fresh clone
# of this checkout's HEAD at its start, pinned to two cores beside two busy loops pinned to the same cores.
#   scripts/loaded-runs.sh [N] [CORES] [LOGDIR]   (5, 0,1, /tmp/memlet-loaded-runs)
# Prints one line a run: its number, start, minutes, exit status and the summary line.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5} cores=${2:-0,1} logs=${3:-/tmp/memlet-loaded-runs}
mkdir -p "$logs"
for i in $(seq 1 "$runs"); do
    clone=$(mktemp -d /tmp/memlet-loaded.XXXXXX)
    git clone -q "$top" "$clone/src"
    commit=$(git -C "$clone/src" rev-parse --short HEAD)
    loops=()
    for _ in 1 2; do
        taskset -c "$cores" sh -c 'while :; do :; done' &
        loops+=($!)
    done
    t0=$SECONDS begin=$(date +%H:%M)
    status=0
    (cd "$clone/src" && taskset -c "$cores" bash .ci/run </dev/null) >"$logs/run$i.log" 2>&1 || status=$?
    minutes=$(awk -v s=$((SECONDS - t0)) 'BEGIN { printf "%.1f", s / 60 }')
    for pid in "${loops[@]}"; do kill "$pid"; wait "$pid" 2>/dev/null; done
    echo "run $i of $commit on cores $cores: started $begin, $minutes min, exit $status: $(tail -1 "$logs/run$i.log")"
    # The clone goes; its log stays.
    rm -rf "$clone"
done
