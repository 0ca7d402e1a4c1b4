#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cuts the README's pictures (docs/screenshots) from the screenshots that the desktop test
# "captions" takes at display scale 1: run `ctest -R desktop_captions` in the build folder first.
#   scripts/readme-shots.sh [SHOTS]   SHOTS: that test's folder (default: build-test/screenshots,
#                                     else build/screenshots)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The test command's build folder first, then the run command's.
default=$top/build-test/screenshots
[ -d "$default" ] || default=$top/build/screenshots
shots=${1:-$default}
out=$top/docs/screenshots
mkdir -p "$out"
for view in hidden notes color-menu options; do
    [ -f "$shots/captions-1-$view.png" ] || { echo "no $shots/captions-1-$view.png" >&2; exit 1; }
done
# The shown window alone: the screen around it is black.
window() { convert "$shots/captions-1-$1.png" -bordercolor black -border 1 -trim +repage "$out/$2.png"; }

# The left part of the screen round the strip, with the strip enlarged beside it.
"$top/scripts/magnify-strip.sh" "$shots/captions-1-hidden.png" "$out/hidden.png.tmp.png"
convert "$out/hidden.png.tmp.png" -crop 240x480+0+300 +repage "$out/hidden.png"
rm -f "$out/hidden.png.tmp.png"
window notes shown
window color-menu lookpanel
window options options
echo "Pictures cut into $out"
