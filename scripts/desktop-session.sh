# Sourced by scripts and desktop tests: a private X display with a window manager and a D-Bus.
#   desktop_start [wm]   starts Xvfb (1920x1080), the window manager (openbox by default) and a
#                        session bus; exports DISPLAY and DBUS_SESSION_BUS_ADDRESS
#   desktop_stop         ends every process it started, by PID
# Every PID goes to MEMLET_DESKTOP_PIDS.

MEMLET_DESKTOP_PIDS=""

desktop_free_display() {
    local n=${1:-90}
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    echo "$n"
}

desktop_start() {
    local wm=${1:-openbox}
    local n
    n=$(desktop_free_display "${MEMLET_DISPLAY_BASE:-90}")
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    MEMLET_DESKTOP_PIDS="$MEMLET_DESKTOP_PIDS $!"
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.05
    done
    local bus
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null)
    if [ -n "$bus" ]; then
        export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p)
        MEMLET_DESKTOP_PIDS="$MEMLET_DESKTOP_PIDS $(echo "$bus" | sed -n 2p)"
    fi
    case "$wm" in
        openbox) openbox --sm-disable >/dev/null 2>&1 & ;;
        xfwm4) xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 & ;;
        none) return 0 ;;
    esac
    MEMLET_DESKTOP_PIDS="$MEMLET_DESKTOP_PIDS $!"
    # The window manager owns the screen once it has set _NET_SUPPORTING_WM_CHECK.
    for i in $(seq 1 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
}

desktop_stop() {
    local pid
    for pid in $MEMLET_DESKTOP_PIDS; do kill "$pid" 2>/dev/null || true; done
    for pid in $MEMLET_DESKTOP_PIDS; do
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        kill -9 "$pid" 2>/dev/null || true
    done
    MEMLET_DESKTOP_PIDS=""
}
