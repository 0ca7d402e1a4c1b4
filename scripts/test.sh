#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the tests need, builds Memlet with its tests into build-test/ and runs every test,
# stage by stage, fastest first; stops at the first stage that fails.
#   scripts/test.sh              every stage
#   scripts/test.sh STAGE...     those alone (the ctest tiers build first):
#     format       every C++ source tracked by git is as clang-format writes it
#     build        the program and its tests (MEMLET_WERROR as $MEMLET_TEST_WERROR says)
#     unit widgets desktop reliability install
#                  the ctest tiers of those labels (desktop: without the reliability ones)
#     sanitizers   unit and widget tiers under AddressSanitizer and UBSan (scripts/sanitize.sh)
#     fuzz         every fuzz target for 10 s (scripts/fuzz.sh)
# Each stage prints its name, its time and its counts; the last line sums up every stage that
# ran as "N passed, N failed". A tier that runs no test fails.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# A folder of its own: build/ may be the run command's, configured without the tests.
dir=${MEMLET_TEST_BUILD:-$top/build-test}
# Warnings are errors in the test build: the tree builds without one.
werror=${MEMLET_TEST_WERROR:-ON}
jobs=$(nproc)

all_stages=(format build unit widgets desktop reliability install sanitizers fuzz)
if [ $# -eq 0 ]; then
    stages=("${all_stages[@]}")
else
    stages=()
    for s in "$@"; do
        [[ " ${all_stages[*]} " == *" $s "* ]] || { echo "unknown stage $s; stages: ${all_stages[*]}" >&2; exit 2; }
        # The ctest tiers need the build of this tree first.
        case $s in unit | widgets | desktop | reliability | install)
            [[ " ${stages[*]} " == *" build "* ]] || stages+=(build) ;;
        esac
        stages+=("$s")
    done
fi

declare -A passed failed skipped seconds
ran=()

# ---- the stages: each sets passed/failed/skipped of its name and returns non-zero on failure ----

stage_format() {
    local files=() f differ=()
    if git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
        mapfile -t files < <(git -C "$top" ls-files '*.cpp' '*.h' '*.c' '*.hpp' '*.cc' |
            grep -v '^tests/unit/settings/ini-reference/oracle/')
    else
        echo "not a git checkout: the format check needs git ls-files" >&2
        failed[format]=1
        return 1
    fi
    for f in "${files[@]}"; do
        clang-format "$top/$f" | cmp -s - "$top/$f" || differ+=("$f")
    done
    for f in "${differ[@]}"; do echo "not formatted: $f (clang-format -i $f)"; done
    passed[format]=$((${#files[@]} - ${#differ[@]})) failed[format]=${#differ[@]}
    echo "${#files[@]} files checked, ${#differ[@]} differ from clang-format"
    [ ${#files[@]} -gt 0 ] && [ ${#differ[@]} -eq 0 ]
}

stage_build() {
    local log=$dir/build.log status=0
    mkdir -p "$dir"
    # The options forced whatever the folder's cache says.
    (cd "$top" && cmake --preset dev -B "$dir" -DMEMLET_TESTS=ON -DMEMLET_BENCH=OFF \
        -DMEMLET_WERROR="$werror") >"$dir/configure.log" 2>&1 || status=$?
    if [ $status -eq 0 ]; then
        cmake --build "$dir" -j"$jobs" >"$log" 2>&1 || status=$?
    else
        cat "$dir/configure.log"
    fi
    local warnings
    warnings=$(grep -c 'warning:' "$log" 2>/dev/null || true)
    grep 'warning:' "$log" 2>/dev/null | sort -u | head -40
    if [ $status -ne 0 ]; then
        tail -60 "$log" 2>/dev/null
    else
        # Every test belongs to a tier, or no stage would run it.
        local untiered
        untiered=$(cd "$dir" && ctest -N -LE '^(unit|widgets|desktop|reliability|install)$' |
            sed -n 's/^Total Tests: //p')
        if [ "${untiered:-0}" != 0 ]; then
            (cd "$dir" && ctest -N -LE '^(unit|widgets|desktop|reliability|install)$')
            echo "$untiered tests carry no tier label"
            status=1
        fi
    fi
    echo "built in $dir with MEMLET_WERROR=$werror: ${warnings:-0} warnings"
    if [ $status -eq 0 ]; then passed[build]=1 failed[build]=0; else passed[build]=0 failed[build]=1; fi
    return $status
}

# junit_counts FILE: "tests failures skipped" of a ctest JUnit report.
junit_counts() {
    tr '\n\t' '  ' <"$1" 2>/dev/null | grep -o '<testsuite [^>]*>' | head -1 |
        sed -n 's/.* tests="\([0-9]*\)".* failures="\([0-9]*\)".* skipped="\([0-9]*\)".*/\1 \2 \3/p'
}

# tally NAME JUNIT STATUS: the counts of a ctest run; zero tests is a failure.
tally() {
    local name=$1 report=$2 status=$3 tests=0 fails=0 skips=0
    read -r tests fails skips <<<"$(junit_counts "$report")"
    tests=${tests:-0} fails=${fails:-0} skips=${skips:-0}
    if [ "$tests" -eq 0 ]; then
        echo "$name: no test ran"
        failed[$name]=1 passed[$name]=0 skipped[$name]=0
        return 1
    fi
    passed[$name]=$((tests - fails - skips)) failed[$name]=$fails skipped[$name]=$skips
    # ctest's own status too: a test that timed out or did not start fails the stage.
    [ "$status" -eq 0 ] && [ "$fails" -eq 0 ]
}

ctest_tier() {
    local name=$1 status=0
    shift
    local report=$dir/junit-$name.xml
    rm -f "$report"
    (cd "$dir" && ctest --output-on-failure --no-tests=error -j"$jobs" --timeout 600 \
        --output-junit "$report" "$@" </dev/null) || status=$?
    tally "$name" "$report" $status
}

stage_unit() { ctest_tier unit -L '^unit$'; }
stage_widgets() { ctest_tier widgets -L '^widgets$'; }
stage_desktop() { ctest_tier desktop -L '^desktop$' -LE '^reliability$'; }
stage_reliability() { ctest_tier reliability -L '^reliability$'; }
stage_install() { ctest_tier install -L '^install$'; }

stage_sanitizers() {
    local asan=$top/build-asan status=0
    rm -f "$asan/junit.xml"
    "$top/scripts/sanitize.sh" "$asan" --output-junit "$asan/junit.xml" </dev/null || status=$?
    tally sanitizers "$asan/junit.xml" $status
}

stage_fuzz() {
    local status=0 targets=0 findings=0
    "$top/scripts/fuzz.sh" 10 </dev/null || status=$?
    read -r targets findings <"$top/build-fuzz/summary" 2>/dev/null || true
    targets=${targets:-0} findings=${findings:-0}
    passed[fuzz]=$((targets - findings)) failed[fuzz]=$findings
    if [ "$targets" -eq 0 ]; then
        echo "fuzz: no target ran"
        failed[fuzz]=1
        return 1
    fi
    [ $status -eq 0 ] && [ "$findings" -eq 0 ]
}

summary() {
    local s total_passed=0 total_failed=0 total_skipped=0
    echo
    echo "==== summary"
    for s in "${ran[@]}"; do
        printf '%-12s %6d passed %4d failed %4d skipped %6d s\n' "$s" "${passed[$s]:-0}" \
            "${failed[$s]:-0}" "${skipped[$s]:-0}" "${seconds[$s]:-0}"
        total_passed=$((total_passed + ${passed[$s]:-0}))
        total_failed=$((total_failed + ${failed[$s]:-0}))
        total_skipped=$((total_skipped + ${skipped[$s]:-0}))
    done
    [ -n "${stopped:-}" ] && echo "stopped: stage $stopped failed; not run: ${not_run[*]:-none}"
    [ "$total_skipped" -gt 0 ] && echo "($total_skipped skipped, not counted below)"
    echo "$total_passed passed, $total_failed failed"
}

start=$SECONDS
if ! "$top/scripts/install-deps.sh" test; then
    echo "the test packages could not be installed"
    echo "0 passed, 1 failed"
    exit 1
fi

stopped=""
not_run=()
for s in "${stages[@]}"; do
    if [ -n "$stopped" ]; then
        not_run+=("$s")
        continue
    fi
    echo
    echo "==== stage $s ($(date +%H:%M:%S))"
    t0=$SECONDS
    "stage_$s"
    status=$?
    seconds[$s]=$((SECONDS - t0))
    ran+=("$s")
    echo "---- $s: ${passed[$s]:-0} passed, ${failed[$s]:-0} failed, ${skipped[$s]:-0} skipped" \
        "in ${seconds[$s]} s"
    if [ $status -ne 0 ]; then
        stopped=$s
        # A stage that failed counts as one failure at the least.
        [ "${failed[$s]:-0}" -gt 0 ] || failed[$s]=1
    fi
done
echo "total time $((SECONDS - start)) s"
summary
[ -z "$stopped" ]
