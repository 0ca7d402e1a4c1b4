#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/run.sh asks the installer for what building and running need and nothing the tests
# need (Xvfb and openbox only when there is no display), and builds the program alone, even over
# a cache that had the tests and benchmarks on. apt-get, dpkg-query and sudo are stand-ins that
# record what they are asked; cmake configures for real, and its build makes a stand-in program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

scratch=$(mktemp -d /tmp/memlet-runcmd.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree
mkdir -p "$tree" "$scratch/bin"
# The sources alone, without anyone's build folders.
tar -C "$src" --exclude='./build*' --exclude=./run --exclude=./screenshots --exclude=./.git -cf - . |
    tar -C "$tree" -xf -

real_cmake=$(command -v cmake)
log=$scratch/calls.log
cat >"$scratch/bin/apt-get" <<STUB
#!/bin/sh
echo "apt-get \$*" >>"$log"
STUB
# Nothing is installed: the installer asks for its whole list.
cat >"$scratch/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$scratch/bin/sudo" <<STUB
#!/bin/sh
echo "sudo \$*" >>"$log"
exec "\$@"
STUB
# Configures for real; a build records its arguments and leaves a stand-in program.
cat >"$scratch/bin/cmake" <<STUB
#!/bin/bash
if [ "\$1" = --build ]; then
    echo "cmake \$*" >>"$log"
    mkdir -p "\$2/app"
    printf '#!/bin/sh\\necho "memlet \$*" >>"$log"\\nexec sleep 30\\n' >"\$2/app/memlet"
    chmod 755 "\$2/app/memlet"
    exit 0
fi
exec "$real_cmake" "\$@"
STUB
chmod 755 "$scratch/bin"/*

# A cache that had everything on: the run command must switch it off.
"$real_cmake" -S "$tree" -B "$tree/build" -DMEMLET_TESTS=ON -DMEMLET_BENCH=ON >"$scratch/pre.log" 2>&1 ||
    fail "configuring the earlier cache: $(tail -20 "$scratch/pre.log")"

installs() { sed -n 's/^apt-get install -y -qq --no-install-recommends //p' "$log" | tr ' ' '\n' | sort -u; }
# The packages only the tests need: the test list less what running without a display needs.
test_only=$(comm -23 <(DISPLAY= WAYLAND_DISPLAY= bash "$tree/scripts/install-deps.sh" --list test | sort -u) \
    <(DISPLAY= WAYLAND_DISPLAY= bash "$tree/scripts/install-deps.sh" --list run | sort -u))
for p in libgtest-dev clang mutter kwin-wayland sway xwayland xpad; do
    grep -qx "$p" <<<"$test_only" || fail "$p is not on the test list alone"
done

check_run() {  # check_run LABEL HEADLESS(yes|no)
    local label=$1 headless=$2 asked p
    asked=$(installs)
    [ -n "$asked" ] || fail "$label: the installer was asked for nothing: $(cat "$log")"
    for p in build-essential cmake qt6-base-dev qt6-svg-dev libicu-dev; do
        grep -qx "$p" <<<"$asked" || fail "$label: $p was not asked for: $asked"
    done
    for p in $test_only; do
        grep -qx "$p" <<<"$asked" && fail "$label: the test package $p was asked for"
    done
    for p in xvfb openbox; do
        if [ "$headless" = yes ]; then
            grep -qx "$p" <<<"$asked" || fail "$label: with no display, $p was not asked for"
        else
            grep -qx "$p" <<<"$asked" && fail "$label: with a display, $p was asked for"
        fi
    done
    grep -q '^memlet' "$log" || fail "$label: the program was not started: $(cat "$log")"
    grep -qx 'MEMLET_TESTS:BOOL=OFF' "$tree/build/CMakeCache.txt" || fail "$label: the tests stay on"
    grep -qx 'MEMLET_BENCH:BOOL=OFF' "$tree/build/CMakeCache.txt" || fail "$label: the benchmarks stay on"
    # It builds the program alone, and the folder has no test or benchmark to build.
    grep -q "^cmake --build $tree/build .*--target memlet\$" "$log" ||
        fail "$label: not a build of the program alone: $(grep '^cmake' "$log")"
    local targets extra
    targets=$("$real_cmake" --build "$tree/build" --target help | sed -n 's/^\.\.\. //p' | cut -d' ' -f1)
    grep -qx memlet <<<"$targets" || fail "$label: no program target: $targets"
    # (memlet_platform_testing is a library of the tree's; the program's build does not make it.)
    extra=$(grep -E 'bench|_test|tests|widgets_|fuzz_|minisession|gtest|gmock' <<<"$targets" |
        grep -v '^memlet_platform_testing' || true)
    [ -z "$extra" ] || fail "$label: the folder has tests or benchmarks to build: $extra"
}

# ---- with a display: the program is started there --------------------------------------------
PATH=$scratch/bin:$PATH DISPLAY=:memlet-nowhere WAYLAND_DISPLAY= \
    bash "$tree/scripts/run.sh" >"$scratch/run1.log" 2>&1 </dev/null ||
    fail "run.sh with a display: $(tail -20 "$scratch/run1.log")"
check_run "with a display" no

# ---- without one: on a virtual display, with screenshots --------------------------------------
: >"$log"
(
    unset DISPLAY WAYLAND_DISPLAY
    export XDG_RUNTIME_DIR=$scratch/runtime
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    PATH=$scratch/bin:$PATH bash "$tree/scripts/run.sh" >"$scratch/run2.log" 2>&1 </dev/null
) || fail "run.sh without a display: $(tail -20 "$scratch/run2.log")"
check_run "without a display" yes
[ -s "$tree/screenshots/shown.png" ] || fail "no screenshot without a display: $(tail "$scratch/run2.log")"
echo ok
