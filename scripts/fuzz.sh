#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets into build-fuzz/ (clang) and runs every target for N seconds (default
# 8), all at once, over its scratch corpus, its seeds and its regression cases. Prints the
# executions and findings of each; fails when any target found something.
#   scripts/fuzz.sh          the short run of the test command
#   scripts/fuzz.sh 600      a long run: ten minutes per target
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-8}
dir=$top/build-fuzz

# The preset "fuzz" (CMakePresets.json): the tree with clang and MEMLET_FUZZ, of which only the
# fuzz targets are built. A folder once configured from tests/fuzz alone is configured afresh.
rm -f "$dir/summary"
fresh=()
if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$top" "$dir/CMakeCache.txt"; then
    fresh=(--fresh)
fi
(cd "$top" && cmake --preset fuzz "${fresh[@]}" >/dev/null && cmake --build --preset fuzz -j"$(nproc)")
bin=$dir/tests/fuzz

targets=()
for src in "$top"/tests/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$src" .cpp)")
done

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$dir/work/$t" "$dir/logs"
    # Findings of this run only; copy a crasher into tests/fuzz/regressions/$t/ to keep it.
    rm -rf "$dir/findings/$t" && mkdir -p "$dir/findings/$t"
    "$bin/$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$dir/findings/$t/" "$dir/work/$t" \
        "$top/tests/fuzz/corpus/$t" "$top/tests/fuzz/regressions/$t" >"$dir/logs/$t.log" 2>&1 &
    pids+=($!)
done

status=0 failed=0
for i in "${!targets[@]}"; do
    wait "${pids[$i]}" || true
done

printf '%-18s %12s %8s  %s\n' target executions corpus findings
for t in "${targets[@]}"; do
    log=$dir/logs/$t.log
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    corpus=$(find "$dir/work/$t" -type f | wc -l)
    mapfile -t found < <(find "$dir/findings/$t" -type f | sort)
    printf '%-18s %12s %8s  %s\n' "$t" "${execs:-?}" "$corpus" "${#found[@]}"
    if [ ${#found[@]} -gt 0 ] || [ -z "$execs" ]; then failed=$((failed + 1)); fi
    for f in "${found[@]}"; do
        echo "    $f"
        status=1
    done
    # A run that ends without its final statistics died in the harness: count it as a finding.
    if [ -z "$execs" ]; then
        echo "    no final statistics; see $log"
        status=1
    fi
done
# For the test command's summary: a target without findings passed.
echo "${#targets[@]} $failed" >"$dir/summary"
[ $status -eq 0 ] || echo "Findings above; the logs are in $dir/logs." >&2
exit $status
