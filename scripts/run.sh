#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what Memlet needs, builds it and runs it. With no display at hand it starts the program
# on a private virtual display and saves screenshots of what it shows.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# Only what building and running need: the tests' packages are scripts/test.sh's.
"$top/scripts/install-deps.sh" run
if [ -x "$top/build/app/memlet" ]; then
    echo "Building Memlet in $top/build (only what changed since the last build)."
else
    echo "Building Memlet in $top/build: the first build takes a minute or more."
fi
# The program alone, whatever an earlier cache of build/ says.
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEMLET_TESTS=OFF \
    -DMEMLET_BENCH=OFF -DMEMLET_FUZZ=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target memlet

# A portable copy: the settings file and the notes live beside the program.
run_dir=$top/run
mkdir -p "$run_dir"
cp "$top/build/app/memlet" "$run_dir/memlet"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Starting $run_dir/memlet: click the strip at the middle of the left screen edge."
    exec "$run_dir/memlet" "$@"
fi

shots=$top/screenshots
mkdir -p "$shots"
source "$top/scripts/desktop-session.sh"
desktop_start openbox
trap desktop_stop EXIT
"$run_dir/memlet" "$@" &
app=$!
sleep 2
import -window root "$shots/hidden.png"
# The strip is one pixel wide: an enlarged inset beside it shows it.
"$top/scripts/magnify-strip.sh" "$shots/hidden.png" "$shots/hidden.png"
# The hidden window leaves one pixel line at the middle of the left edge: click it.
xdotool mousemove 0 540 click 1
sleep 2
import -window root "$shots/shown.png"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
echo "No display here: Memlet ran on a virtual display. Screenshots:"
echo "  $shots/hidden.png  (the docked strip at the left edge, with an 8x inset of it)"
echo "  $shots/shown.png   (the window after a click on the strip)"
