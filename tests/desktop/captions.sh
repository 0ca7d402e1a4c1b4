#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Nothing clipped: the real program at display scale 1 and 1.5 (Xft.dpi 96 and 144) under
# openbox, every page, panel and menu shown in turn and photographed for a person to look at
# (captions-<scale>-<view>.png), while the program's caption check (MEMLET_CAPTION_CHECK) reports
# every caption it paints; none may be clipped, and the captions named below must have been seen.
# scripts/readme-shots.sh cuts the README's pictures from the pictures at scale 1.
source "$(dirname "$0")/lib.sh"

crlf() { printf '%s\r\n' "$@"; }
long='Очень длинное название заметки про отпуск летом 2025 года'

# Captions that every run must have checked: the look panel, the name panel, the thanks box.
must_see=(Label5 bBkColor bFontColor bSettApply bSettCancel NL_Dynamic NL_Cancel ThPan
    Label9 Label10 Label11 Edit1 Edit2 bQuit Place ViewStyle isFocusOnSelectNote Label7)

run_at_scale() {  # run_at_scale NAME DPI SCALE
    local name=$1 dpi=$2 scale=$3
    desktop_test_begin openbox
    echo "Xft.dpi: $dpi" | xrdb -merge
    mkdir -p "$APPDIR/Data"
    crlf Alpha "$long" Work >"$APPDIR/Data/noteslist"
    printf 'text' >"$APPDIR/Data/$long.note"
    crlf "[Options]" "CurrentNoteName=$long" >"$APPDIR/memlet.ini"
    MEMLET_CAPTION_CHECK=1 memlet_start
    win=$(memlet_window)
    settle "$win"
    shot "captions-$name-hidden"
    win=$(memlet_slide_in 0 540) ||
        fail "$name: the window did not slide in: $(window_geometry "$(memlet_window)")"
    settle
    read -r wx wy _ _ < <(window_geometry "$win")

    # at X Y: a click at a point of the window given in the layout's own pixels.
    px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
    at() { xdotool mousemove $((wx + $(px "$1"))) $((wy + $(px "$2"))) click "${3:-1}"; settle; }
    view() { shot "captions-$name-$1"; }
    local tabs=28

    view notes
    at $((58 + 120)) $((tabs + 8 + 10))  # the notes list, dropped down
    view notes-list
    xdotool key Escape; settle
    at $((9 + 24)) $((tabs + 8 + 10))  # NL_Menu: the list menu, then its submenu
    view list-menu
    xdotool key Down Down Down Right; settle
    view list-menu-remove
    xdotool key Escape Escape Escape; settle
    at $((9 + 24)) $((tabs + 8 + 10))
    xdotool key Down Return; settle  # "Добавить...": the name panel
    view name-panel
    xdotool key Escape; settle
    at 200 200 3  # the editor's menu
    view editor-menu
    xdotool key Escape; settle
    at $((313 + 36)) $((tabs + 8 + 10))  # N_Menu: the look panel
    view look-panel
    at $((220 + 16 + 40)) $((57 + 232 + 8))  # bBkColor: the colour menu
    view color-menu
    xdotool key Escape; settle
    at $((220 + 104 + 40)) $((57 + 253 + 8))  # bSettCancel
    at 130 14  # the settings tab
    view options
    at 142 43  # the about page, then the thanks box
    view about
    at 150 204
    view thanks

    local log=$APPDIR/stdout.log
    cp "$log" "$MEMLET_SHOTS/captions-$name.log"
    kill -0 "$MEMLET_PID" || fail "$name: the program ended"
    # Both scales run to the end, so that one run shows every clipped caption.
    if grep "caption clipped" "$log"; then problems+=("$name: clipped captions (above)"); fi
    local seen
    for seen in "${must_see[@]}"; do
        grep -q "^caption fits: $seen " "$log" || problems+=("$name: the check never saw $seen")
    done
    desktop_test_cleanup
    trap - EXIT
}

problems=()
run_at_scale 1 96 1
run_at_scale 1.5 144 1.5
[ ${#problems[@]} -eq 0 ] || fail "$(printf '%s\n' "${problems[@]}")"
echo ok
