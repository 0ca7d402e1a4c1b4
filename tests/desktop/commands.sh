#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# memlet --toggle, --show and --hide on a real X server: the command reaches the running copy
# over the session bus and returns at once; with no copy running it starts one shown.
source "$(dirname "$0")/lib.sh"
desktop_test_begin openbox

shown() { [ "$(window_geometry "$(memlet_window)")" = "0 320 621 441" ]; }
hidden() { [ "$(window_geometry "$(memlet_window)")" = "0 320 1 441" ]; }
memlet_command() { (cd "$APPDIR" && ./memlet "$@"); }

# --help answers without a display, and names every option.
help=$(cd "$APPDIR" && env -u DISPLAY ./memlet --help) || fail "--help failed"
for option in --toggle --show --hide --help; do
    grep -q -- "$option" <<<"$help" || fail "--help does not list $option"
done

# No copy: --hide has nothing to do and starts none.
memlet_command --hide || fail "--hide with no copy running failed"
[ -z "$(xdotool search --name '^Memlet' 2>/dev/null)" ] || fail "--hide started the program"

# No copy: --toggle starts the program, which slides in once it is up.
memlet_start --toggle
wait_for shown || fail "--toggle with no copy did not start shown: $(window_geometry "$(memlet_window)")"
shot commands-started-shown

# With the copy running each command returns at once (status 0) and only moves the window.
step() {
    local expect=$1
    shift
    memlet_command "$@" || fail "memlet $* failed"
    wait_for "$expect" || fail "after memlet $* the window is not $expect: $(window_geometry "$(memlet_window)")"
}
step hidden --toggle
step shown --toggle
step shown --show
step hidden --hide
step hidden --hide
step shown --show
step hidden --toggle
kill -0 "$MEMLET_PID" || fail "the running copy ended"
[ "$(xdotool search --all --name '^Memlet$' | wc -l)" -le 2 ] || fail "a command started another copy"

# As the hot key: the user called the window by a key, and it takes the focus, also without the
# hot key's focus option (hotkeyfocus.sh types into it).
other_window 200x200+800+400
xdotool windowactivate --sync "$other"
step shown --toggle
wait_for bash -c '[ "$(xdotool getactivewindow)" = "$0" ]' "$(memlet_window)" ||
    fail "--toggle did not give the window the focus"
step hidden --toggle

# Desktop tools reach it by name on the bus.
gdbus call --session --dest io.github.memlet.Memlet --object-path /io/github/memlet/Memlet \
    --method io.github.memlet.Memlet.Toggle >/dev/null || fail "no Toggle on the bus"
wait_for shown || fail "the bus's Toggle did not slide the window in"
gdbus call --session --dest io.github.memlet.Memlet --object-path /io/github/memlet/Memlet \
    --method io.github.memlet.Memlet.Hide >/dev/null || fail "no Hide on the bus"
wait_for hidden || fail "the bus's Hide did not slide the window out"

# Without a session bus the command cannot know: it says so, and a hide is not reported done.
if DBUS_SESSION_BUS_ADDRESS=unix:path=$APPDIR/nobus memlet_command --hide 2>"$APPDIR/nobus.log"; then
    fail "--hide without a bus reported success"
fi
grep -q "cannot be reached" "$APPDIR/nobus.log" || fail "no word without a bus: $(cat "$APPDIR/nobus.log")"

# A plain second start still warns and ends after OK.
(cd "$APPDIR" && exec ./memlet) >/dev/null 2>&1 &
second=$!
TEST_PIDS=$second
wait_for xdotool search --all --pid "$second" --name 'Memlet 2: повторный запуск' || fail "no warning"
warn=$(xdotool search --all --pid "$second" --name 'Memlet 2: повторный запуск' | head -1)
xdotool windowactivate --sync "$warn" key Return
wait_for bash -c "! kill -0 $second" || fail "the second copy did not end after OK"
# The copy that ended never took the bus name from the running one.
memlet_command --show || fail "--show after the second start failed"
wait_for shown || fail "the running copy no longer takes commands"
kill "$MEMLET_PID"
wait "$MEMLET_PID" 2>/dev/null || true

printf '[Options]\r\nFocusOnCallByHotkey=1\r\n' >"$APPDIR/memlet.ini"
memlet_start
xdotool windowactivate --sync "$other"
step shown --toggle
wait_for bash -c "[ \"\$(xdotool getactivewindow)\" = $(memlet_window) ]" ||
    fail "with the hot key's focus option --toggle did not give the window the focus"
kill "$MEMLET_PID"
wait "$MEMLET_PID" 2>/dev/null || true

# No copy and no slide in: --show maps the window once, shown, no strip before it; it takes the
# keys, and working elsewhere slides it out.
printf '[Options]\r\nisAnimatedShow=0\r\n' >"$APPDIR/memlet.ini"
xdotool windowactivate --sync "$other"
memlet_start --show
shown || fail "--show without a slide first mapped $(window_geometry "$(memlet_window)")"
wait_for bash -c "[ \"\$(xdotool getactivewindow)\" = $(memlet_window) ]" ||
    fail "--show without a slide did not give the window the focus"
xdotool windowactivate --sync "$other"
wait_for hidden || fail "working elsewhere did not slide out the window --show showed"
step shown --toggle
kill "$MEMLET_PID"
wait "$MEMLET_PID" 2>/dev/null || true

# Slow slides (about a second), and a second command while one runs, as a second press of the
# key bound to it: the second acts on the state the slide ends in.
printf '[Options]\r\nDelayShow=1\r\nDelayHide=1\r\n' >"$APPDIR/memlet.ini"
memlet_start
wait_for hidden || fail "the slow copy did not start hidden"
sliding() { ! shown && ! hidden; }
during_slide() {
    local first=$1 second=$2 expect=$3
    memlet_command "$first" || fail "memlet $first failed"
    wait_for sliding || fail "memlet $first started no slide: $(window_geometry "$(memlet_window)")"
    memlet_command "$second" || fail "memlet $second failed"
    wait_long "$expect" ||
        fail "memlet $second during the slide of $first left $(window_geometry "$(memlet_window)"), not $expect"
}
during_slide --toggle --toggle hidden
during_slide --show --show shown
during_slide --toggle --show shown
during_slide --hide --toggle shown
echo ok
