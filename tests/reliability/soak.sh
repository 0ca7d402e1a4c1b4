#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program shown and hidden again and again, by the grip and by the hot key, while notes
# are switched and typed into: its memory stays flat, no error is reported, and every typed
# marker reaches its note file through the hide.
#   soak.sh [CYCLES]   show/hide cycles (two toggles each), 2000 by default
source "$(dirname "$0")/../desktop/lib.sh"
CYCLES=${1:-2000}
MARK_EVERY=50
desktop_test_begin openbox

# The list shows the names sorted; index i in this array is entry i of the list.
notes=(Diary Ideas Inbox Work)
mkdir -p "$APPDIR/Data"
printf '%s\r\n' "${notes[@]}" > "$APPDIR/Data/noteslist"
for n in "${notes[@]}"; do printf 'note %s' "$n" > "$APPDIR/Data/$n.note"; done
printf '[Options]\r\nCurrentNoteName=Diary\r\nDelayShow=50\r\nDelayHide=50\r\nEnableHotkey=1\r\nFocusOnCallByHotkey=1\r\n' \
    > "$APPDIR/memlet.ini"
memlet_start

win=$(memlet_window)
# xwininfo without an id would wait for a click on a window: never call it so.
width() { [ -n "$win" ] && xwininfo -id "$win" 2>/dev/null | awk '/Width:/{print $2}'; }
viewable_width() {
    [ -n "$win" ] && xwininfo -id "$win" 2>/dev/null | awk '/Width:/{w=$2} /IsViewable/{v=1} END{if (v) print w}'
}
# Polls quickly: a cycle takes a few tens of milliseconds. The hide ends by mapping a new native
# window, and the strip takes clicks only once that one is viewable.
wait_width() {  # wait_width shown|hidden [POLLS]
    local i w
    for i in $(seq 1 "${2:-500}"); do
        case "$1" in
            shown)
                # The strip, a dock window, is as wide at its slide's end: the shown window
                # that replaces it is the one to click.
                w=$(width)
                [ "$w" = 621 ] && ! xprop -id "$win" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _DOCK &&
                    return 0
                [ "$w" = 621 ] || [ -z "$w" ] && win=$(memlet_window) ;;
            hidden)
                win=$(memlet_window)
                w=$(viewable_width)
                [ -n "$w" ] && [ "$w" != 621 ] && return 0 ;;
        esac
        sleep 0.02
    done
    return 1
}
rss() { awk '/^VmRSS:/{print $2}' "/proc/$MEMLET_PID/status"; }
no_error_box() {
    [ -z "$(xdotool search --all --onlyvisible --pid "$MEMLET_PID" --name "^Memlet2$" 2>/dev/null)" ] \
        || fail "an error box appeared at cycle $1: $(cat "$APPDIR/stdout.log")"
}

declare -A marker_note
current=0
lost_clicks=0
for cycle in $(seq 1 "$CYCLES"); do
    if [ $((cycle % 2)) = 1 ]; then
        # The strip; a click that comes before the new strip window takes input is lost, so it
        # is repeated (and counted).
        for try in 1 2 3; do
            xdotool mousemove 0 540 click 1
            wait_width shown 50 && break
            [ "$try" = 3 ] && fail "cycle $cycle: the grip did not show the window"
            lost_clicks=$((lost_clicks + 1))
        done
    else
        xdotool key super+n
        wait_width shown || fail "cycle $cycle: the hot key did not show the window"
    fi
    if [ $((cycle % MARK_EVERY)) = 0 ]; then
        # Another note from the list, and a marker typed at its end.
        current=$(((current + 1) % ${#notes[@]}))
        # A list opened before the window manager gives the shown window the focus closes
        # again when it does: the click waits for the focus.
        wait_long main_focused || fail "cycle $cycle: the shown window never got the focus: $(focus_is)"
        settle
        xdotool mousemove 170 362 click 1
        wait_for memlet_popup || fail "cycle $cycle: the notes list did not drop down"
        xdotool key Home
        for _ in $(seq 1 "$current"); do xdotool key Down; done
        xdotool key Return
        wait_for no_popup || fail "cycle $cycle: the notes list stayed open after Return"
        marker="marker$(printf '%05d' "$cycle")"
        xdotool key --clearmodifiers ctrl+End
        xdotool type --delay 10 " $marker"
        marker_note[$marker]=${notes[$current]}
        no_error_box "$cycle"
    fi
    if [ $((cycle % 2)) = 1 ]; then
        xdotool mousemove 612 540 click 1        # the grip of the shown window
        wait_width hidden || fail "cycle $cycle: the grip did not hide the window"
    else
        xdotool key super+n
        wait_width hidden || fail "cycle $cycle: the hot key did not hide the window"
    fi
    if [ "$cycle" = 100 ]; then
        sleep 1
        before=$(rss)
        echo "VmRSS after 100 cycles: $before kB"
    fi
done
sleep 1
after=$(rss)
echo "VmRSS after $CYCLES cycles ($((CYCLES * 2)) toggles): $after kB; $lost_clicks strip clicks repeated"
no_error_box end
if [ -n "${before:-}" ]; then
    # A few percent, and 2 MB for the allocator's own noise.
    limit=$((before + before / 20 + 2048))
    [ "$after" -le "$limit" ] || fail "memory grew from $before kB to $after kB (limit $limit kB)"
fi
grep -q 'memlet:' "$APPDIR/stdout.log" && fail "the program reported: $(cat "$APPDIR/stdout.log")"
missing=0
for marker in "${!marker_note[@]}"; do
    grep -q "$marker" "$APPDIR/Data/${marker_note[$marker]}.note" || {
        echo "missing: $marker in ${marker_note[$marker]}" >&2
        missing=$((missing + 1))
    }
done
[ "$missing" = 0 ] || fail "$missing of ${#marker_note[@]} markers are not on disk"
echo "${#marker_note[@]} markers on disk"
echo ok
