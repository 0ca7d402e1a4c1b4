#!/usr/bin/env bash
# The docked window at every edge under every window manager of the matrix (openbox, xfwm4,
# icewm with its taskbar, fluxbox with its toolbar, metacity), each on a display of its own, all
# at once. See edges.sh for what each edge must do.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/edges.sh"
MEASURED=${MEASURED:-$MEMLET_SHOTS/dock-measured.tsv}
: >"$MEASURED"

run_wm() {
    desktop_test_begin "$1"
    edges_check "$1" 1
}

pids=()
for wm in ${MEMLET_WMS:-$(desktop_window_managers)}; do
    (run_wm "$wm") >"$MEMLET_SHOTS/dock-$wm.log" 2>&1 &
    pids+=("$!:$wm")
done
failed=0
for entry in "${pids[@]}"; do
    wait "${entry%%:*}" || { failed=1; echo "--- ${entry#*:}"; cat "$MEMLET_SHOTS/dock-${entry#*:}.log"; }
done
[ $failed = 0 ] || exit 1
sort "$MEASURED"
echo ok
