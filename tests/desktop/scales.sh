#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The docked window at every edge at display scales 1.25, 1.5 and 2, set as desktops set them:
# Xft.dpi 120, 144 and 192 in the display's resources, and QT_SCALE_FACTOR. Hidden, the strip is
# one device pixel at the physical edge, centred; shown, the window lies against that edge,
# centred, at its scaled size. Each scale on a display of its own, as many at once as there are processors. See edges.sh.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/edges.sh"
MEASURED=${MEASURED:-$MEMLET_SHOTS/scales-measured.tsv}
: >"$MEASURED"

run_scale() {  # run_scale LABEL: a display at that scale under openbox
    local scale dpi factor
    read -r _ scale dpi factor < <(grep "^$1 " <<'SCALES'
xft-120 1.25 120
xft-144 1.5 144
xft-192 2 192
qt-1.5 1.5 96 1.5
qt-2 2 96 2
SCALES
)
    desktop_test_begin openbox
    echo "Xft.dpi: $dpi" | xrdb -merge
    if [ -n "$factor" ]; then export QT_SCALE_FACTOR=$factor; else unset QT_SCALE_FACTOR; fi
    edges_check "$1" "$scale"
}

parallel_sessions run_scale xft-120 xft-144 xft-192 qt-1.5 qt-2 || exit 1
sort "$MEASURED"
echo ok
