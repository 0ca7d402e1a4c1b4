#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Find across the notes on two cores, beside grep on the same two cores in the same rounds.
# Data folders of 10,000 and 50,000 notes of 10 KB (every tenth holds "Marker" once near its
# end; "ordinary" is in every line), and 10,000 in Russian (every tenth holds "Марка"), in the
# page cache. Each round runs, pinned to $MEMLET_FIND_CORES (4,5):
#   grep   find DATA -name '*.note' -print0 | xargs -0 -P2 -n HALF grep -ilF -- PHRASE
#          (two grep processes, half the files each), timed from outside;
#   memlet bench_find_notes DATA PHRASE: the program's search across the notes as the find bar
#          starts it, timed inside from the start to the first 1,000 notes with hits reported
#          and to the end (the program is running when the user types).
# Prints medians [interquartile range] and the ratio to grep per round.
#   bench/find.sh [BUILD]   $MEMLET_FIND_ROUNDS (11) rounds; BUILD holds bench/bench_find_notes
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${MEMLET_BENCH_BUILD:-$top/build-bench}}
rounds=${MEMLET_FIND_ROUNDS:-11}
cores=${MEMLET_FIND_CORES:-4,5}
finder=$build/bench/bench_find_notes
[ -x "$finder" ] || { echo "no $finder: build with -DMEMLET_BENCH=ON" >&2; exit 1; }

work=$(mktemp -d /tmp/memlet-find.XXXXXX)
trap 'rm -rf "$work"' EXIT

# make_notes N LINE MARK: $work/N/Data with N notes of LINE repeated to 10 KB, MARK in every tenth.
make_notes() {
    rm -rf "${work:?}/$1"
    mkdir -p "$work/$1/Data"
    LC_ALL=C awk -v n="$1" -v dir="$work/$1/Data" -v line="$2" -v mark="$3" 'BEGIN {
        for (i = 0; i < n; i++) {
            f = sprintf("%s/note %05d.note", dir, i); text = ""
            while (length(text) < 10000) text = text line ", number " i "\r\n"
            if (i % 10 == 0) text = text mark "\r\n"
            printf "%s", text > f; close(f)
        }
    }'
    # Into the page cache.
    find "$work/$1/Data" -name "*.note" -exec cat {} + >/dev/null
}

now_ns() { date +%s%N; }
grep_ms() {
    local data=$1 phrase=$2 half start
    half=$(( ($(ls "$data" | wc -l) + 1) / 2 ))
    start=$(now_ns)
    LC_ALL=C.UTF-8 taskset -c "$cores" sh -c 'find "$1" -name "*.note" -print0 | xargs -0 -P2 -n "$2" grep -ilF -- "$3" >/dev/null' \
        sh "$data" "$half" "$phrase"
    awk -v a="$start" -v b="$(now_ns)" 'BEGIN { printf "%.1f\n", (b - a) / 1e6 }'
}

stats() {
    sort -g | awk -v d="${1:-1}" '{ v[NR] = $1 }
        function q(p,   h, i) { h = (NR - 1) * p + 1; i = int(h); return v[i] + (h - i) * (v[i + 1] - v[i]) }
        END { v[NR + 1] = v[NR]; f = "%." d "f"; printf f " [" f "–" f "]\n", q(0.5), q(0.25), q(0.75) }'
}

echo "Find across the notes on cores $cores: medians [interquartile range] of $rounds rounds"
echo "notes|phrase|notes with hits|grep -P2, ms|Memlet, ms|÷ grep|first 1,000 listed, ms"
# "марка" in Russian notes, UTF-8: grep folds the case in a UTF-8 locale.
for set in "10000 marker ordinary" "50000 marker ordinary" "10000 марка"; do
    read -r n phrases <<<"$set"
    case $phrases in
        марка) make_notes "$n" "обычная строка заметки" "это Марка и ещё" ;;
        *) make_notes "$n" "an ordinary line of a note" "the Marker line" ;;
    esac
    for phrase in $phrases; do
        : >"$work/g" ; : >"$work/m"; : >"$work/f"; : >"$work/r"
        for _ in $(seq 1 "$rounds"); do
            g=$(grep_ms "$work/$n/Data" "$phrase")
            read -r first total hits _ < <(taskset -c "$cores" "$finder" "$work/$n/Data" "$phrase")
            echo "$g" >>"$work/g"; echo "$total" >>"$work/m"; echo "$first" >>"$work/f"
            awk -v a="$total" -v b="$g" 'BEGIN { printf "%.3f\n", a / b }' >>"$work/r"
        done
        echo "$n|$phrase|$hits|$(stats 1 <"$work/g")|$(stats 1 <"$work/m")|$(stats 2 <"$work/r")|$(stats 1 <"$work/f")"
    done
    rm -rf "${work:?}/$n"
done
