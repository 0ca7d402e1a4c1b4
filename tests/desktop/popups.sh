#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every popup opens at its control, at display scale 1 and 1.5 (Xft.dpi 144, and
# QT_SCALE_FACTOR=1.5) and at each edge: the window is shown, hidden and shown again (each show
# a new native window), then the notes list, the editor's menu, the list of notes with hits, the
# close button's tooltip and the "Положение" list are opened in turn, and each popup window's
# place (xwininfo) is checked against its control's place on the screen. Photographed as
# popups-<scale>-<edge>-<popup>.png; what was measured goes to $MEASURED.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/edges.sh"
MEASURED=${MEASURED:-$MEMLET_SHOTS/popups-measured.tsv}
: >"$MEASURED"
tol=4  # device pixels: Qt places a popup in its own pixels, rounded

# The controls, in the layout's pixels from the top-left of the tab control (the two tab bars
# are 28 pixels high; a negative place counts from its right or bottom side, as the find bar
# lies along the bottom), and how their popup sits: "below" a list under the control (above it
# where the screen has no room), "over" a list over the control with the current entry on it,
# "pointer" a menu with a corner at the pointer, "tip" a tooltip just beside the pointer.
controls() {
    cat <<'CONTROLS'
NotesNamesList 58 36 247 21 below
Note 200 200 0 0 pointer
FindField 8 -26 240 21 below
FindClose -20 -16 0 0 tip
Place 88 184 121 21 over
CONTROLS
}

crlf() { printf '%s\r\n' "$@"; }

# run_scale LABEL: a display at that scale, under openbox unless MEMLET_WM names another window
# manager, and the four edges in turn.
run_scale() {
    local label=$1 f dpi factor p
    read -r _ f dpi factor < <(grep "^$label " <<'SCALES'
1 1 96
xft-144 1.5 144
qt-1.5 1.5 96 1.5
SCALES
)
    desktop_test_begin "${MEMLET_WM:-openbox}"
    echo "Xft.dpi: $dpi" | xrdb -merge
    if [ -n "$factor" ]; then export QT_SCALE_FACTOR=$factor; else unset QT_SCALE_FACTOR; fi
    mkdir -p "$APPDIR/Data"
    crlf Ideas Trip Week >"$APPDIR/Data/noteslist"
    printf 'plan the week' >"$APPDIR/Data/Week.note"
    printf 'plan a trip' >"$APPDIR/Data/Trip.note"
    problems=()
    for p in 0 1 2 3; do edge_popups "$label" "$f" "$p"; done
    [ ${#problems[@]} -eq 0 ] || fail "$(printf '%s\n' "${problems[@]}")"
}

# Our own override-redirect windows that are mapped: popups, menus, tooltips, and the tray
# icon where a tray embeds it.
popups() {
    local id
    for id in $(xdotool search --all --onlyvisible --pid "$MEMLET_PID" '' 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$id"
    done
    true
}
# The popups that were not there before (the ids in $before).
new_popups() { popups | grep -vxF -e "${before:-none}" || true; }
popup_open() { [ -n "$(new_popups)" ]; }

# device V: a length in the layout's pixels, in the display's.
device() { round "$(echo "$1 * $f" | bc -l)"; }

# wait_place WHAT GEOMETRY: the main window's geometry reads GEOMETRY, or the test fails.
wait_place() {
    wait_geometry "$MEMLET_PID" "$2" ||
        fail "$label edge $p: not $1 but at '$(copy_geometry "$MEMLET_PID")', not '$2'"
}

edge_popups() {
    local label=$1 f=$2 p=$3 hidden shown strip grip
    IFS='|' read -r hidden shown strip grip < <(edge_geometry "$p" "$f")
    crlf "[Options]" "Placement=$p" "CurrentNoteName=Week" >"$APPDIR/memlet.ini"
    memlet_start
    wait_place hidden "$hidden"
    # Shown, hidden and shown again: each show maps a new native window.
    xdotool mousemove $strip click 1
    wait_place shown "$shown"
    settle
    check_popups "$label-$p-first" NotesNamesList Note
    xdotool mousemove $grip click 1
    wait_place hidden "$hidden"
    settle
    xdotool mousemove $strip click 1
    wait_place "shown again" "$shown"
    settle
    check_popups "$label-$p" NotesNamesList Note FindField FindClose Place
    memlet_stop
}

# check_popups WHERE NAME...: opens each control's popup in turn and checks where it lies.
check_popups() {
    local where=$1 name lx ly lw lh kind wx wy ox=0 oy=0 width=605 height=441
    shift
    # The 16-pixel grip lies beside the tab control: between it and the edge when the window is
    # docked right or at the bottom.
    case $p in
        1) width=621 height=425 ;;
        2) ox=16 ;;
        3) oy=16 width=621 height=425 ;;
    esac
    read -r wx wy _ _ < <(copy_geometry "$MEMLET_PID")
    # click_at X Y: a click at a point of the tab control, in the layout's pixels.
    click_at() {
        xdotool mousemove $((wx + $(device $((ox + $1))))) $((wy + $(device $((oy + $2))))) click 1
    }
    for name in "$@"; do
        read -r _ lx ly lw lh kind < <(controls | grep "^$name ")
        [ "$lx" -ge 0 ] || lx=$((width + lx))
        [ "$ly" -ge 0 ] || ly=$((height + ly))
        # The control on the screen, and the pointer over its middle.
        local cx=$((wx + $(device $((ox + lx))))) cy=$((wy + $(device $((oy + ly))))) cw ch
        cw=$(device "$lw") ch=$(device "$lh")
        local cb=$((cy + ch)) mx=$((cx + cw / 2)) my=$((cy + ch / 2))
        local before
        before=$(popups)
        xdotool mousemove "$mx" "$my"
        case $name in
            NotesNamesList) xdotool click 1 ;;
            Note) xdotool click 3 ;;
            FindField)
                # The bar, and its toggle that lists the notes with hits.
                click_at 200 200
                xdotool key --clearmodifiers ctrl+f
                settle
                xdotool type --delay 30 plan
                xdotool key --clearmodifiers Tab space
                ;;
            FindClose) ;;  # the tooltip comes by itself
            Place)
                click_at 130 14  # the settings tab
                settle
                xdotool mousemove "$mx" "$my" click 1
                ;;
        esac
        local id="" x y w h verdict=ok
        wait_for popup_open && settle && id=$(first new_popups)
        shot "popups-$where-$name"
        if [ -z "$id" ]; then
            problems+=("$where: no popup for $name")
            xdotool key Escape
            continue
        fi
        read -r x y w h < <(window_geometry "$id")
        local r=$((x + w)) b=$((y + h))
        near() { [ $(($1 - $2)) -le $tol ] && [ $(($2 - $1)) -le $tol ]; }
        case $kind in
            below)
                near "$x" "$cx" && { near "$y" "$cb" || near "$b" "$cy"; } || verdict=misplaced ;;
            over)
                near "$x" "$cx" && [ "$y" -le $((cy + tol)) ] && [ "$b" -ge $((cb - tol)) ] ||
                    verdict=misplaced ;;
            pointer)
                { near "$x" "$mx" || near "$r" "$mx"; } &&
                    { near "$y" "$my" || near "$b" "$my"; } || verdict=misplaced ;;
            tip)
                # Qt puts it a little below and right of the pointer, inside the screen.
                local reach dx=0 dy=0
                reach=$(device 32)
                [ "$x" -le "$mx" ] || dx=$((x - mx))
                [ "$r" -ge "$mx" ] || dx=$((mx - r))
                [ "$y" -le "$my" ] || dy=$((y - my))
                [ "$b" -ge "$my" ] || dy=$((my - b))
                [ "$dx" -le "$reach" ] && [ "$dy" -le "$reach" ] || verdict=misplaced ;;
        esac
        local control="$cx $cy $cw $ch" popup="$x $y $w $h"
        printf '%s\t%s\tcontrol %s\tpointer %s %s\tpopup %s\t%s\n' \
            "$where" "$name" "$control" "$mx" "$my" "$popup" "$verdict" >>"$MEASURED"
        [ "$verdict" = ok ] ||
            problems+=("$where: $name's popup at '$popup', its control at '$control'")
        case $name in
            FindField) xdotool key --clearmodifiers Escape ;;  # the list; the bar stays open
            FindClose) xdotool mousemove "$wx" "$wy" key --clearmodifiers Escape ;;
            *) xdotool key --clearmodifiers Escape ;;
        esac
        settle
    done
}

parallel_sessions run_scale 1 xft-144 qt-1.5 || exit 1
sort "$MEASURED"
echo ok
