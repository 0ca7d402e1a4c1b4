#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Adds to a screenshot of the hidden window an inset that shows its strip eight times enlarged:
# at its real size the strip is one pixel wide, and a picture of it looks black.
#   scripts/magnify-strip.sh IN OUT [X Y]
# X Y is the screen point where the strip's middle lies (default: 0 540, the middle of the left
# edge of a 1920x1080 screen). The part enlarged is marked with a frame of the inset's colour.
set -euo pipefail
in=$1 out=$2 x=${3:-0} y=${4:-540}
w=12 h=30 zoom=8 colour='#ffcc00'
left=$((x < w / 2 ? 0 : x - w / 2)) top=$((y - h / 2))
# The inset sits to the right of the strip, its middle level with the strip's.
ix=$((left + w + 48)) iy=$((y - h * zoom / 2))
convert "$in" \
    \( +clone -crop "${w}x${h}+${left}+${top}" +repage -filter point -resize "$((zoom * 100))%" \
       -bordercolor "$colour" -border 2 \) \
    -geometry "+${ix}+${iy}" -composite \
    -fill none -stroke "$colour" -strokewidth 1 \
    -draw "rectangle $left,$((top - 1)) $((left + w)),$((top + h))" \
    -draw "line $((left + w)),$y $ix,$y" \
    -stroke none -fill "$colour" -font DejaVu-Sans -pointsize 13 \
    -annotate "+$((ix + w * zoom + 10))+$((y + 5))" "${zoom}×" \
    "$out"
