#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The very first start (no settings file yet) slides the window in once, so that a user who
# started it from a menu sees where it lives; working elsewhere slides it out, and the next
# start is hidden.
source "$(dirname "$0")/lib.sh"
desktop_test_begin openbox
rm -f "$APPDIR/memlet.ini"

shown() { [ "$(window_geometry "$(memlet_window)")" = "0 320 621 441" ]; }
hidden() { [ "$(window_geometry "$(memlet_window)")" = "0 320 1 441" ]; }

memlet_start
wait_long shown || fail "the first start did not slide in: $(window_geometry "$(memlet_window)")"
shot firststart-shown
[ -s "$APPDIR/memlet.ini" ] || fail "the first start wrote no settings file"

# The user goes to another program: the window slides out.
other_window 800x600+900+200
xdotool windowactivate --sync "$other" 2>/dev/null || xdotool mousemove 1200 400 click 1
wait_long hidden || fail "leaving the first start's window did not slide it out: $(window_geometry "$(memlet_window)")"
memlet_stop

# The next start stays hidden.
memlet_start
settle
still_for 1 hidden || fail "the second start slid in: $(window_geometry "$(memlet_window)")"
memlet_stop
