#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Panels that reserve an edge: icewm with its taskbar and fluxbox with its toolbar at the bottom;
# xfwm4, metacity and openbox with xfce4-panel (its default panels: one along the top that
# reserves it, a dock panel at the bottom that hides when a window covers it and reserves
# nothing). At the panel's edge and at the bottom: hidden, the strip lies on the screen's last
# line and a click there reaches it (over the panel); shown, the window lies fully inside what
# the panels leave free, against the panel's inner side. Under openbox, a panel started while
# the window is shown moves it off the panel, and when the panel goes the window comes back to
# the edge. Each session on a display of its own. See edges.sh for the geometry.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/edges.sh"
MEASURED=${MEASURED:-$MEMLET_SHOTS/panels-measured.tsv}
: >"$MEASURED"

# inside_free "x y w h": the rectangle lies within the work area.
inside_free() {
    local x y w h fx fy fw fh
    read -r x y w h <<<"$1"
    read -r fx fy fw fh < <(work_area)
    [ "$x" -ge "$fx" ] && [ "$y" -ge "$fy" ] && [ $((x + w)) -le $((fx + fw)) ] &&
        [ $((y + h)) -le $((fy + fh)) ]
}

# owns PID X Y: the window under the pointer at X Y is one of that process's, or the window
# manager's frame round one.
owns() {
    local under ours id
    xdotool mousemove "$2" "$3"
    under=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
    ours=$(xdotool search --all --pid "$1" 2>/dev/null)
    for id in $under $(xwininfo -tree -id "$under" 2>/dev/null | grep -o '0x[0-9a-f]*' | tail -n +2); do
        grep -qx "$((id))" <<<"$ours" && return 0
    done
    return 1
}

# The top strip is painted in one colour that is not the bare desktop's black.
top_panel_painted() {
    local c
    c=$(grab -window root -crop 1920x1+0+10 +repage txt:- 2>/dev/null |
        awk 'NR > 1 && ($1 ~ /^300,/ || $1 ~ /^1600,/) {print $2}' | sort -u)
    [ "$(wc -l <<<"$c")" = 1 ] && [ -n "$c" ] && [ "$c" != "(0,0,0)" ]
}

# xfce4-panel with its default panels, its settings in the test's own folders; up once the
# work area leaves room for its top panel and the panel is painted (for the screenshots).
start_xfce_panel() {
    xfce4-panel --disable-wm-check >"$APPDIR/xfce4-panel.log" 2>&1 &
    panel_pid=$!
    TEST_PIDS="$TEST_PIDS $panel_pid"
    wait_long bash -c '[ "$(xprop -root _NET_WORKAREA | cut -d, -f2 | tr -d " ")" -gt 0 ]' ||
        fail "xfce4-panel reserved no edge: $(xprop -root _NET_WORKAREA) $(tail -3 "$APPDIR/xfce4-panel.log")"
    wait_long top_panel_painted || echo "xfce4-panel: its top panel not painted yet"
}

# check_edge LABEL P: a copy docked at edge P, hidden at the screen's edge where a click reaches
# it, shown inside the free area, hidden again by a click on its grip.
check_edge() {
    local label=$1 p=$2 pid hidden shown strip grip
    memlet_copy "$label$p" "$(printf '[Options]\r\nPlacement=%s\r\nDelayShow=25\r\nDelayHide=25\r\n' "$p")"
    memlet_start_copy "$label$p"
    pid=$COPY_PID
    IFS='|' read -r hidden shown strip grip < <(edge_geometry "$p" 1)
    wait_geometry "$pid" "$hidden" ||
        fail "$label edge $p hidden at '$(copy_geometry "$pid")', not '$hidden' (work area $(work_area))"
    owns "$pid" $strip ||
        fail "$label edge $p: the strip at $strip lies under $(xdotool getmouselocation)"
    shot "panels-$label-$p-hidden"
    xdotool mousemove $strip click 1
    wait_geometry "$pid" "$shown" ||
        fail "$label edge $p after a click on the strip: '$(copy_geometry "$pid")', not '$shown'"
    inside_free "$(copy_geometry "$pid")" ||
        fail "$label edge $p: shown at '$(copy_geometry "$pid")', beyond the free '$(work_area)'"
    shot "panels-$label-$p-shown"
    xdotool mousemove $grip click 1
    wait_geometry "$pid" "$hidden" ||
        fail "$label edge $p after a click on the grip: '$(copy_geometry "$pid")', not '$hidden'"
    echo "$label	$p	$(work_area)	$hidden	$shown" >>"$MEASURED"
    kill "$pid"
}

run_session() {
    case $1 in
        icewm | fluxbox)
            # Their own taskbar and toolbar, at the bottom as they start by default.
            desktop_test_begin "$1"
            check_edge "$1" 3
            ;;
        *-panel)
            desktop_test_begin "${1%-panel}"
            start_xfce_panel
            check_edge "$1" 1
            check_edge "$1" 3
            ;;
        openbox-later)
            desktop_test_begin openbox
            memlet_copy later "$(printf '[Options]\r\nPlacement=1\r\nDelayShow=25\r\nDelayHide=25\r\n')"
            memlet_start_copy later
            local pid=$COPY_PID
            wait_geometry "$pid" "650 0 621 1" || fail "later: hidden at '$(copy_geometry "$pid")'"
            xdotool mousemove 960 0 click 1
            wait_geometry "$pid" "650 0 621 441" || fail "later: shown at '$(copy_geometry "$pid")'"
            # Shown, the user looks elsewhere while a panel comes up: the window is not left
            # active, and so must not be hidden by the watch before the check. The watch hides
            # it only when another window is activated; none is.
            start_xfce_panel
            local top
            top=$(work_area | cut -d' ' -f2)
            wait_geometry "$pid" "650 $top 621 441" ||
                fail "later: with the panel up at '$(copy_geometry "$pid")', not below its $top pixels"
            shot "panels-openbox-later-panel-up"
            kill "$panel_pid"
            wait_geometry "$pid" "650 0 621 441" ||
                fail "later: after the panel went at '$(copy_geometry "$pid")', not back at the edge"
            echo "openbox-later	1	0 $top 1920 $((1080 - top))	650 0 621 1	650 $top 621 441" >>"$MEASURED"
            ;;
    esac
}

command -v xfce4-panel >/dev/null || fail "xfce4-panel is not installed (scripts/install-deps.sh)"
parallel_sessions run_session ${MEMLET_PANEL_SESSIONS:-icewm fluxbox xfwm4-panel metacity-panel openbox-panel openbox-later} || exit 1
sort "$MEASURED"
echo ok
