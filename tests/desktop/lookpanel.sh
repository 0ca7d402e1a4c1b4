#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The look panel on a real X server: opened by a real click on its button, the colour menu
# dropped down over it (screenshot for a person), and a click on a swatch that recolours the
# editor while the window stays where it is, shown and active.
source "$(dirname "$0")/lib.sh"
desktop_test_begin "${MEMLET_WM:-openbox}"

# The colour of one screen pixel as "r,g,b".
pixel() {
    grab -window root -crop "1x1+$1+$2" -depth 8 txt:- | sed -n 2p | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }

memlet_start
win=$(memlet_window)
# The window starts docked at the left edge, hidden; a click on its grip line slides it in.
win=$(memlet_slide_in 0 540) || fail "the window did not slide in: $(window_geometry "$(memlet_window)")"
wait_long memlet_focused "$win" ||
    fail "the shown window never got the keyboard focus (it is in $(xdotool getwindowfocus))"
read -r wx wy _ _ < <(window_geometry "$win")
shown="$(window_geometry "$win")"

# Client-area points: N_Menu sits at 313,8 of the notes panel, which lies below the tab row.
tabs=28
list_x=$((wx + 220 + 16 + 60)) list_y=$((wy + 57 + 16 + 100))
editor_x=$((wx + 100)) editor_y=$((wy + 200))
before_list=$(pixel $list_x $list_y)
before_editor=$(pixel $editor_x $editor_y)

xdotool mousemove --window "$win" $((313 + 36)) $((tabs + 8 + 10)) click 1

wait_for pixel_is $list_x $list_y 255,255,255 \
    || fail "the panel's font list is not showing (pixel $(pixel $list_x $list_y), was $before_list)"

# bBkColor is at 16,232 of the panel, 81 x 17; the menu opens at the cursor.
bx=$((220 + 16 + 40)) by=$((57 + 232 + 8))
xdotool mousemove --window "$win" $bx $by click 1
wait_for memlet_popup || fail "the colour menu did not open"
# Drawn once mapped: the screenshot is for a person, the check below is on the editor.
settle
shot lookpanel-colormenu
[ "$(pixel $editor_x $editor_y)" = "$before_editor" ] || fail "opening the menu changed the editor"

# The red swatch: sixth row (the first of the named palette's third), first column. The menu's
# frame and margin are 4 pixels, each swatch 20 with 1 between.
sx=$((wx + bx + 4 + 10)) sy=$((wy + by + 4 + 5 * 21 + 10))
xdotool mousemove $sx $sy click 1
wait_for no_popup || fail "the colour menu stayed open after the pick"
wait_for pixel_is $editor_x $editor_y 255,0,0 || true
shot lookpanel-after-pick

after=$(pixel $editor_x $editor_y)
[ "$after" = "255,0,0" ] || fail "the editor background is $after after picking red (was $before_editor)"
xwininfo -id "$win" | grep -q IsViewable || fail "the window is no longer mapped"
[ "$(window_geometry "$win")" = "$shown" ] \
    || fail "the window moved: $(window_geometry "$win"), was $shown"
# The auto-hide watch has its chances: the window stays shown over several of its rounds.
at_shown() { [ "$(window_geometry "$win")" = "$shown" ]; }
still_for 1.5 at_shown \
    || fail "the window slid away after the pick: $(window_geometry "$win")"
[ "$(pixel $list_x $list_y)" = "255,255,255" ] || fail "the panel closed with the pick"

echo "ok"
