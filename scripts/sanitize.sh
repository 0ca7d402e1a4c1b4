#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Memlet and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# (or the folder given as $1; further arguments go to ctest) and runs the unit and widget tiers
# there with leak checking on.
# The desktop tier stays out: it drives the real program on a display and has its own checks.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$top/build-asan}

# Set for the build too: test discovery runs the test programs.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$top/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The preset "asan" (CMakePresets.json); the tests are built whatever an older cache says.
(cd "$top" && cmake --preset asan -B "$dir" -DMEMLET_TESTS=ON -DMEMLET_SANITIZE=ON >/dev/null)
cmake --build "$dir" -j"$(nproc)"
# Extra arguments go to ctest (the test command asks for a JUnit report).
(cd "$dir" && ctest --output-on-failure --no-tests=error -j"$(nproc)" --timeout 600 \
    -LE "desktop|install|reliability" "${@:2}")
