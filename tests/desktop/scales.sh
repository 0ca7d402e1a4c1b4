#!/usr/bin/env bash
# The docked window at every edge at display scales 1.25, 1.5 and 2, set as desktops set them:
# Xft.dpi 120, 144 and 192 in the display's resources, and QT_SCALE_FACTOR. Hidden, the strip is
# one device pixel at the physical edge, centred; shown, the window lies against that edge,
# centred, at its scaled size. Each scale on a display of its own, all at once. See edges.sh.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/edges.sh"
MEASURED=${MEASURED:-$MEMLET_SHOTS/scales-measured.tsv}
: >"$MEASURED"

run_scale() {  # run_scale LABEL SCALE DPI [QT_SCALE_FACTOR]
    desktop_test_begin openbox
    echo "Xft.dpi: $3" | xrdb -merge
    if [ -n "${4:-}" ]; then export QT_SCALE_FACTOR=$4; else unset QT_SCALE_FACTOR; fi
    edges_check "$1" "$2"
}

pids=()
while read -r label scale dpi factor; do
    (run_scale "$label" "$scale" "$dpi" $factor) >"$MEMLET_SHOTS/scales-$label.log" 2>&1 &
    pids+=("$!:$label")
done <<'SCALES'
xft-120 1.25 120
xft-144 1.5 144
xft-192 2 192
qt-1.5 1.5 96 1.5
qt-2 2 96 2
SCALES
failed=0
for entry in "${pids[@]}"; do
    wait "${entry%%:*}" || { failed=1; echo "--- ${entry#*:}"; cat "$MEMLET_SHOTS/scales-${entry#*:}.log"; }
done
[ $failed = 0 ] || exit 1
sort "$MEASURED"
echo ok
