#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the tests need, builds Memlet and runs every test: the unit, widget and desktop
# tiers, then the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"

"$top/scripts/build.sh" "$top/build"
(cd "$top/build" && ctest --output-on-failure -j"$(nproc)" --timeout 600)

# The same unit and widget tiers with AddressSanitizer and UndefinedBehaviorSanitizer.
"$top/scripts/sanitize.sh"
# Every parser of outside input under libFuzzer, a short bounded run with the kept regressions.
"$top/scripts/fuzz.sh" 10
