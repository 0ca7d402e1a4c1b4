#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program in a Wayland session (mutter, KWin or sway, with Xwayland), as a user has it:
# Qt's Wayland plugin installed and XDG_SESSION_TYPE=wayland, QT_QPA_PLATFORM unset. It must
# pick xcb by itself and dock: the hidden strip, a click on it, and memlet --toggle. Under sway,
# which places every window itself, it says it cannot dock and memlet --toggle still works.
#   wayland.sh mutter|kwin|sway
set -euo pipefail
compositor=${1:?mutter, kwin or sway}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The compositors want a normal user: as root, the test runs again as nobody on copies of
# itself and of the program, and hands back the screenshots.
if [ "$(id -u)" -eq 0 ]; then
    scratch=$(mktemp -d /tmp/memlet-wayland.XXXXXX)
    trap 'rm -rf "$scratch"' EXIT
    mkdir -p "$scratch/src/tests/desktop" "$scratch/src/scripts" "$scratch/shots" "$scratch/home"
    cp "$here/wayland.sh" "$here/lib.sh" "$scratch/src/tests/desktop/"
    cp "$here/../../scripts/desktop-session.sh" "$scratch/src/scripts/"
    cp "${MEMLET_BIN:?the program to test}" "$scratch/memlet"
    chmod 755 "$scratch"
    # Xwayland puts its socket there: as root makes it, not owned by nobody on a fresh machine.
    mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
    chown -R nobody: "$scratch/shots" "$scratch/home"
    status=0
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 HOME="$scratch/home" \
        MEMLET_BIN="$scratch/memlet" MEMLET_SHOTS="$scratch/shots" \
        bash "$scratch/src/tests/desktop/wayland.sh" "$compositor" || status=$?
    if [ -n "${MEMLET_SHOTS:-}" ]; then
        mkdir -p "$MEMLET_SHOTS" && cp "$scratch"/shots/*.png "$MEMLET_SHOTS"/ 2>/dev/null || true
    fi
    exit $status
fi

source "$here/lib.sh"
APPDIR=$(mktemp -d /tmp/memlet-wayland-app.XXXXXX)
cp "$MEMLET_BIN" "$APPDIR/memlet"
export XDG_CONFIG_HOME=$APPDIR/config XDG_DATA_HOME=$APPDIR/share
export XDG_RUNTIME_DIR=$APPDIR/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
trap desktop_test_cleanup EXIT
unset QT_QPA_PLATFORM
wayland_start "$compositor" || fail "$compositor did not start"
[ -e "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || fail "no Wayland socket"

# The strip is exactly one pixel under every compositor that docks it.
at() { [ "$(window_geometry "$(memlet_window)")" = "$1" ]; }
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(memlet_window)" ]; }
# Rootless Xwayland has no root window picture: the program's own window is taken.
window_shot() { grab -window "$(memlet_window)" "$MEMLET_SHOTS/$1.png" 2>/dev/null || true; }

if [ "$compositor" = sway ]; then
    # sway replaces the window's states (no skip-taskbar there): the window is the program's
    # one viewable window of that title.
    sway_width() {
        local id
        for id in $(xdotool search --all --pid "$MEMLET_PID" --name '^Memlet$' 2>/dev/null); do
            xwininfo -id "$id" | grep -q IsViewable && xwininfo -id "$id" | awk '/Width:/{print $2}'
        done
    }
    width_is() { [ "$(sway_width)" = "$1" ]; }
    mapped() { [ -n "$(sway_width)" ]; }
    # Folded: the strip (a dock window, which sway tiles) alone, once the hide's slide is over;
    # the window shrinks as it slides out, so its width does not tell.
    folded() {
        local id viewable=()
        for id in $(xdotool search --all --pid "$MEMLET_PID" --name '^Memlet$' 2>/dev/null); do
            xwininfo -id "$id" | grep -q IsViewable && viewable+=("$id")
        done
        [ ${#viewable[@]} = 1 ] &&
            xprop -id "${viewable[0]}" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DOCK
    }
    (cd "$APPDIR" && exec ./memlet) >"$APPDIR/stdout.log" 2>&1 &
    MEMLET_PID=$!
    widths() { echo "widths: $(sway_width | tr '\n' ' '); the program said: $(cat "$APPDIR/stdout.log")"; }
    # A first start slides the window in by itself; a toggle that came during that slide
    # would show it too, and one after it hides it: the test waits for the window first.
    wait_for width_is 621 || fail "sway: the first start did not show the window ($(widths))"
    [ "$(grep -c 'sway places every window itself' "$APPDIR/stdout.log")" = 1 ] ||
        fail "sway: not said once that it cannot dock: $(cat "$APPDIR/stdout.log")"
    wait_long serves_commands || fail "sway: the copy never offered its commands on the bus"
    (cd "$APPDIR" && ./memlet --toggle) || fail "sway: memlet --toggle failed"
    wait_for folded || fail "sway: memlet --toggle did not hide the window ($(widths))"
    (cd "$APPDIR" && ./memlet --toggle) || fail "sway: the second memlet --toggle failed"
    wait_for width_is 621 || fail "sway: memlet --toggle did not show the window ($(widths))"
    echo ok
    exit 0
fi

# Another X11 program to go to.
xlogo -geometry 200x200+800+400 &
TEST_PIDS=$!
wait_long xdotool search --name xlogo || fail "no other window"
other=$(xdotool search --name xlogo | head -1)

run_edge() {
    local p=$1 hidden=$2 shown=$3 click=$4 where="$compositor edge $1"
    printf '[Options]\r\nPlacement=%s\r\n' "$p" >"$APPDIR/memlet.ini"
    memlet_start
    # An X window at all: Qt chose xcb, not its Wayland plugin.
    wait_for at "$hidden" || fail "$where: hidden at $(window_geometry "$(memlet_window)"), not $hidden"
    grep -q 'cannot dock' "$APPDIR/stdout.log" && fail "it said it cannot dock: $(cat "$APPDIR/stdout.log")"
    xdotool mousemove $click click 1
    wait_for at "$shown" || fail "$where: a click on the strip gave $(window_geometry "$(memlet_window)")"
    wait_for active || fail "$where: the shown window is not the active one (active:" \
        "$(xdotool getactivewindow 2>&1) \"$(xdotool getactivewindow getwindowname 2>&1)\"," \
        "shown: $(memlet_window) at $(window_geometry "$(memlet_window)"), focus: $(xdotool getwindowfocus 2>&1))"
    window_shot "wayland-$compositor-$p-shown"
    xdotool windowactivate "$other" 2>/dev/null || true
    wait_for at "$hidden" || fail "$where: leaving it gave $(window_geometry "$(memlet_window)")"
    # The desktop shortcut's command: it returns at once and moves the window.
    (cd "$APPDIR" && ./memlet --toggle) || fail "$where: memlet --toggle failed"
    wait_for at "$shown" || fail "$where: memlet --toggle did not show the window"
    (cd "$APPDIR" && ./memlet --toggle) || fail "$where: the second memlet --toggle failed"
    wait_for at "$hidden" || fail "$where: memlet --toggle did not hide the window"
    kill "$MEMLET_PID"
    wait "$MEMLET_PID" 2>/dev/null || true
    MEMLET_PID=""
}
#        edge hidden (x y w h)   shown (x y w h)      the strip's line
run_edge 0    "0 320 1 441"      "0 320 621 441"      "0 540"
run_edge 1    "650 0 621 1"      "650 0 621 441"      "960 0"
run_edge 2    "1919 320 1 441"   "1299 320 621 441"   "1919 540"
run_edge 3    "650 1079 621 1"   "650 639 621 441"    "960 1079"

# Without Xwayland the window cannot dock: the program says so once and runs on Qt's Wayland
# plugin, where the shortcut's command still reaches it.
(cd "$APPDIR" && exec env -u DISPLAY ./memlet) >"$APPDIR/native.log" 2>&1 &
MEMLET_PID=$!
wait_for gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetNameOwner io.github.memlet.Memlet ||
    fail "the program without Xwayland does not run: $(cat "$APPDIR/native.log")"
for c in --show --hide --toggle; do
    (cd "$APPDIR" && env -u DISPLAY ./memlet $c) 2>>"$APPDIR/native.log" || fail "memlet $c failed"
done
kill -0 "$MEMLET_PID" || fail "the program without Xwayland ended"
[ "$(grep -c 'cannot dock at the screen edge' "$APPDIR/native.log")" = 1 ] ||
    fail "not said exactly once: $(cat "$APPDIR/native.log")"
echo ok
