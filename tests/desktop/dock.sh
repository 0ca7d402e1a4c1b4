#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The docked window at every edge under every window manager of the matrix (openbox, xfwm4,
# icewm with its taskbar, fluxbox with its toolbar, metacity), each on a display of its own, as
# many at once as there are processors. See edges.sh for what each edge must do.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/edges.sh"
MEASURED=${MEASURED:-$MEMLET_SHOTS/dock-measured.tsv}
: >"$MEASURED"

run_wm() {
    desktop_test_begin "$1"
    edges_check "$1" 1
}

parallel_sessions run_wm ${MEMLET_WMS:-$(desktop_window_managers)} || exit 1
sort "$MEASURED"
echo ok
