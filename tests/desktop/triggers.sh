#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The three ways to call the window, on a real X server: the hot key Super+N, the tray icon in a
# real XEmbed tray (trayer), and the hot key held by another client.
source "$(dirname "$0")/lib.sh"
desktop_test_begin openbox

shown() { [ "$(window_geometry "$(memlet_window)")" = "0 320 621 441" ]; }
hidden() { [ "$(window_geometry "$(memlet_window)")" = "0 320 1 441" ]; }

# A tray host first, so the icon is embedded at once.
trayer --edge bottom --align right --widthtype pixel --width 64 --heighttype pixel --height 24 \
    --SetDockType true --expand false >/dev/null 2>&1 &
TEST_PIDS="$!"
wait_for xdotool search --class trayer || fail "trayer did not start"

# Another client holds Super+N: the program still starts and says the key is taken.
holder=$APPDIR/holder
mkdir -p "$holder" && cp "$MEMLET_BIN" "$holder/holder"
printf '[Options]\r\nEnableHotkey=1\r\nPlacement=2\r\n' >"$holder/holder.ini"
(cd "$holder" && exec ./holder) >/dev/null 2>&1 &
holder_pid=$!
TEST_PIDS="$TEST_PIDS $holder_pid"
wait_for xdotool search --all --pid "$holder_pid" --name '^Memlet$' || fail "the holder did not start"
printf '[Options]\r\nEnableHotkey=1\r\n' >"$APPDIR/memlet.ini"
memlet_start
wait_for grep -q "Super+N is not available" "$APPDIR/stdout.log" ||
    fail "the program did not say the hot key is taken: $(cat "$APPDIR/stdout.log")"
wait_for hidden || fail "the program did not start docked: $(window_geometry "$(memlet_window)")"
kill "$MEMLET_PID" $holder_pid
wait "$MEMLET_PID" 2>/dev/null || true
wait $holder_pid 2>/dev/null || true

printf '[Options]\r\nEnableHotkey=1\r\n' >"$APPDIR/memlet.ini"
memlet_start
wait_for hidden || fail "not hidden at start: $(window_geometry "$(memlet_window)")"

# Super+N slides the window in, and again out.
xdotool key super+n
wait_for shown || fail "Super+N did not slide the window in"
shot triggers-hotkey-shown
xdotool key super+n
wait_for hidden || fail "Super+N did not slide the window out"
# Super+Shift+N is not ours.
xdotool key super+shift+n
settle
still_for 0.3 hidden || fail "Super+Shift+N moved the window"

# The tray icon: the program's other window of that title, embedded in trayer.
icon=""
main=$(memlet_window)
tray_icon() {
    local id w
    for id in $(xdotool search --pid "$MEMLET_PID"); do
        [ "$id" = "$main" ] && continue
        read -r _ _ w _ < <(window_geometry "$id")
        # The embedded icon: a small window that trayer shows.
        if [ "${w:-0}" -gt 1 ] && [ "${w:-0}" -le 64 ] && xwininfo -id "$id" | grep -q IsViewable; then
            icon=$id
            return 0
        fi
    done
    return 1
}
# trayer embeds the icon when it sees it: a loaded machine may take a moment.
wait_long tray_icon || true
tray_icon || fail "no tray icon: $(for id in $(xdotool search --pid "$MEMLET_PID"); do
    echo "$id $(window_geometry "$id")"; done | tr '\n' ';')"
read -r tx ty tw th < <(window_geometry "$icon")
shot triggers-tray
# The click is the release after a press on the icon: the press alone moves nothing, and a
# release away from the icon is no click.
xdotool mousemove $((tx + tw / 2)) $((ty + th / 2)) mousedown 1
settle
still_for 0.3 hidden || fail "a press on the tray icon moved the window: $(window_geometry "$(memlet_window)")"
xdotool mousemove $((tx - 200)) $((ty - 200)) mouseup 1
settle
still_for 0.3 hidden || fail "a release away from the tray icon moved the window"
xdotool mousemove $((tx + tw / 2)) $((ty + th / 2)) mousedown 1
settle
still_for 0.3 hidden || fail "a press on the tray icon moved the window"
xdotool mouseup 1
wait_for shown || fail "a click on the tray icon did not slide the window in"
shot triggers-tray-shown
xdotool mousemove $((tx + tw / 2)) $((ty + th / 2)) click 1
wait_for hidden || fail "a second click on the tray icon did not slide the window out"
# A double click of the right button toggles once.
xdotool mousemove $((tx + tw / 2)) $((ty + th / 2)) click --repeat 2 --delay 80 3
wait_for shown || fail "a right double click on the tray icon did not slide the window in"
settle
still_for 0.3 shown || fail "a right double click on the tray icon toggled twice"

echo ok
