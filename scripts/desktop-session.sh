# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts and desktop tests: a private X display with a window manager and a D-Bus.
#   desktop_start [wm] [WxH]  starts Xvfb (1920x1080 unless told), the window manager (openbox
#                             by default; none for a bare display) and a session bus; exports
#                             DISPLAY and DBUS_SESSION_BUS_ADDRESS
#   desktop_stop              ends every process it started, by PID
#   desktop_window_managers   the X11 window managers the tests run under
# Every PID goes to MEMLET_DESKTOP_PIDS, every folder to MEMLET_DESKTOP_DIRS. Displays are numbered from MEMLET_DISPLAY_BASE (90);
# several sessions may start at once, in subshells or in parallel tests: each takes the first
# display whose lock its own server won.
#
# A window manager is a function desktop_wm_NAME that starts it in the background (its PID in
# $!); desktop_ready_NAME, when defined, waits until it has set up more than its check window.
# A session that brings its own X server (a Wayland compositor with Xwayland) is a function
# desktop_session_NAME that exports DISPLAY and adds its PIDs; desktop_start then starts no Xvfb.

MEMLET_DESKTOP_PIDS=""
MEMLET_DESKTOP_DIRS=""

desktop_window_managers() { echo openbox xfwm4 icewm fluxbox metacity; }

desktop_free_display() {
    local n=${1:-90}
    # .tXN-lock is a server's lock being made, or one a killed server left half made: a server
    # that meets it retries for seconds before it gives up.
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.tX$n-lock" ]; do
        n=$((n + 1))
    done
    echo "$n"
}

# Starts Xvfb on the first free display from the base. Two starts at once may pick the same
# number: the loser's server exits, and the lock file names the winner.
desktop_xvfb() {
    local size=$1 n pid i
    n=${MEMLET_DISPLAY_BASE:-90}
    for _ in $(seq 1 50); do
        n=$(desktop_free_display "$n")
        # -noreset: a server that resets when its last client leaves hangs up on the next one
        # that connects in that moment (the window manager, right after the check below).
        Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
        pid=$!
        for i in $(seq 1 100); do
            [ -e "/tmp/.X$n-lock" ] && [ -S "/tmp/.X11-unix/X$n" ] && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        if kill -0 "$pid" 2>/dev/null && [ "$(tr -d ' ' 2>/dev/null <"/tmp/.X$n-lock")" = "$pid" ] &&
            DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
            MEMLET_DESKTOP_PIDS="$MEMLET_DESKTOP_PIDS $pid"
            export DISPLAY=":$n"
            return 0
        fi
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        n=$((n + 1))
    done
    echo "no free X display from ${MEMLET_DISPLAY_BASE:-90}" >&2
    return 1
}

# Each writes its output to $MEMLET_WM_LOG: a start that fails says why.
desktop_wm_openbox() { openbox --sm-disable >"$MEMLET_WM_LOG" 2>&1 & }
desktop_wm_xfwm4() { xfwm4 --compositor=off --sm-client-disable >"$MEMLET_WM_LOG" 2>&1 & }
# icewm with its taskbar at the bottom, as it starts by default.
desktop_wm_icewm() { HOME=$MEMLET_WM_HOME icewm >"$MEMLET_WM_LOG" 2>&1 & }
# fluxbox writes its default configuration into the home folder at its first start; without a
# wallpaper it sets none (its own setter would pop up a message window).
desktop_wm_fluxbox() {
    mkdir -p "$MEMLET_WM_HOME/.fluxbox"
    echo 'background: none' >"$MEMLET_WM_HOME/.fluxbox/overlay"
    HOME=$MEMLET_WM_HOME fluxbox >"$MEMLET_WM_LOG" 2>&1 &
}
desktop_wm_metacity() {
    HOME=$MEMLET_WM_HOME GSETTINGS_BACKEND=memory metacity --no-composite >"$MEMLET_WM_LOG" 2>&1 &
}

# The taskbar is up once the work area leaves room for it.
desktop_ready_icewm() {
    local i height
    height=$(xdpyinfo | awk '/dimensions:/{split($2, s, "x"); print s[2]}')
    for i in $(seq 1 400); do
        xprop -root _NET_WORKAREA 2>/dev/null |
            awk -F', ' -v h="$height" '/=/{exit !($4 + 0 > 0 && $4 + 0 < h)} END{}' && return 0
        sleep 0.05
    done
    echo "icewm's taskbar never took its room: $(xprop -root _NET_WORKAREA 2>&1)" >&2
    return 1
}

# The window manager owns the screen once it has set _NET_SUPPORTING_WM_CHECK, and answers
# activation requests once _NET_SUPPORTED lists them.
desktop_wm_owns_screen() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_ACTIVE_WINDOW'
}

# desktop_wait_wm NAME PID: up to 20 s (a loaded machine may take seconds) for the window
# manager to own the screen; fails at once when it ends first, with its own output.
desktop_wait_wm() {
    local wm=$1 pid=$2 deadline=$((SECONDS + 20))
    while [ "$SECONDS" -lt "$deadline" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "the window manager $wm ended at its start on $DISPLAY:" \
                "$(tail -c 600 "$MEMLET_WM_LOG" 2>/dev/null)" >&2
            return 1
        fi
        desktop_wm_owns_screen && return 0
        sleep 0.05
    done
    echo "the window manager $wm never took the screen $DISPLAY in 20 s" \
        "(_NET_SUPPORTING_WM_CHECK: $(xprop -root _NET_SUPPORTING_WM_CHECK 2>&1));" \
        "its output: $(tail -c 600 "$MEMLET_WM_LOG" 2>/dev/null)" >&2
    return 1
}

desktop_start() {
    local wm=${1:-openbox} size=${2:-1920x1080} i
    if declare -F "desktop_session_$wm" >/dev/null; then
        "desktop_session_$wm" "$size"
        return
    fi
    desktop_xvfb "$size" || return 1
    local bus
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null)
    if [ -n "$bus" ]; then
        export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p)
        MEMLET_DESKTOP_PIDS="$MEMLET_DESKTOP_PIDS $(echo "$bus" | sed -n 2p)"
    fi
    [ "$wm" = none ] && return 0
    # The window manager's own home folder, so that none writes into the user's.
    export MEMLET_WM_HOME=$(mktemp -d /tmp/memlet-wm-home.XXXXXX)
    MEMLET_DESKTOP_DIRS="$MEMLET_DESKTOP_DIRS $MEMLET_WM_HOME"
    declare -F "desktop_wm_$wm" >/dev/null || { echo "unknown window manager $wm" >&2; return 1; }
    export MEMLET_WM_LOG=$MEMLET_WM_HOME/wm.log
    "desktop_wm_$wm"
    local wm_pid=$!
    MEMLET_DESKTOP_PIDS="$MEMLET_DESKTOP_PIDS $wm_pid"
    desktop_wait_wm "$wm" "$wm_pid" || return 1
    if declare -F "desktop_ready_$wm" >/dev/null; then "desktop_ready_$wm" || return 1; fi
    # Still there once ready: one that gives up after taking the screen fails here too.
    kill -0 "$wm_pid" 2>/dev/null ||
        { echo "the window manager $wm ended: $(tail -c 600 "$MEMLET_WM_LOG")" >&2; return 1; }
}

desktop_stop() {
    local pid reversed=""
    # The window manager before its X server: some (fluxbox) hang on when the server goes first.
    for pid in $MEMLET_DESKTOP_PIDS; do reversed="$pid $reversed"; done
    for pid in $reversed; do kill "$pid" 2>/dev/null || true; done
    for pid in $reversed; do
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        kill -9 "$pid" 2>/dev/null || true
    done
    MEMLET_DESKTOP_PIDS=""
    local dir
    for dir in $MEMLET_DESKTOP_DIRS; do rm -rf "$dir"; done
    MEMLET_DESKTOP_DIRS=""
}

# A Wayland session with Xwayland, as GNOME, KDE or sway give one; the caller is a normal user
# (the compositors want one) with a private XDG_RUNTIME_DIR.
#   wayland_start mutter|kwin|sway
#                               starts a session bus and the compositor on a 1920x1080 virtual
#                               screen; exports WAYLAND_DISPLAY, DISPLAY and XAUTHORITY of its
#                               Xwayland, XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP (and
#                               SWAYSOCK under sway)
# desktop_stop ends it as it ends an X display.
wayland_read_probe() {
    local i
    for i in $(seq 1 150); do
        [ -s "$1.env" ] && break
        sleep 0.1
    done
    DISPLAY=$(sed -n 1p "$1.env" 2>/dev/null)
    XAUTHORITY=$(sed -n 2p "$1.env" 2>/dev/null)
    WAYLAND_DISPLAY=$(sed -n 3p "$1.env" 2>/dev/null)
    SWAYSOCK=$(sed -n 4p "$1.env" 2>/dev/null)
    [ -n "$SWAYSOCK" ] && export SWAYSOCK
    [ -n "$DISPLAY" ]
}

wayland_start() {
    local compositor=$1
    : "${XDG_RUNTIME_DIR:?a private runtime folder}"
    local bus
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || return 1
    export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p)
    MEMLET_DESKTOP_PIDS="$MEMLET_DESKTOP_PIDS $(echo "$bus" | sed -n 2p)"
    export WAYLAND_DISPLAY=memlet-wayland-$$
    local log=$XDG_RUNTIME_DIR/$compositor.log i
    # The program a compositor starts in its session writes down the variables it gave it.
    local probe=$XDG_RUNTIME_DIR/session-probe
    printf '#!/bin/sh\nprintf "%%s\\n" "$DISPLAY" "$XAUTHORITY" "$WAYLAND_DISPLAY" "$SWAYSOCK" >"$0.env"\n' \
        >"$probe"
    chmod 755 "$probe"
    case "$compositor" in
        mutter)
            mutter --wayland --headless --virtual-monitor 1920x1080 \
                --wayland-display="$WAYLAND_DISPLAY" >"$log" 2>&1 &
            MEMLET_DESKTOP_PIDS="$MEMLET_DESKTOP_PIDS $!"
            # mutter names its Xwayland display in its log and leaves the cookie beside it.
            for i in $(seq 1 100); do
                grep -q 'Using public X11 display' "$log" && break
                sleep 0.1
            done
            DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$log" | head -1)
            XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
            export XDG_CURRENT_DESKTOP=GNOME
            ;;
        kwin)
            # The packaged binary carries a file capability that a container refuses to exec;
            # a plain copy runs.
            cp "$(command -v kwin_wayland)" "$XDG_RUNTIME_DIR/kwin_wayland"
            # KWin starts its session's program once Xwayland is up, with that display's
            # variables: the probe writes them down.
            "$XDG_RUNTIME_DIR/kwin_wayland" --virtual --xwayland --socket "$WAYLAND_DISPLAY" \
                --width 1920 --height 1080 --no-lockscreen --no-global-shortcuts \
                "$probe" >"$log" 2>&1 &
            MEMLET_DESKTOP_PIDS="$MEMLET_DESKTOP_PIDS $!"
            wayland_read_probe "$probe" || true
            export XDG_CURRENT_DESKTOP=KDE
            ;;
        sway)
            # sway names its own sockets and hands them, with Xwayland's display, to the
            # programs its configuration starts.
            printf 'output HEADLESS-1 mode 1920x1080\nxwayland enable\nexec %s\n' "$probe" \
                >"$XDG_RUNTIME_DIR/sway.config"
            WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
                sway -c "$XDG_RUNTIME_DIR/sway.config" >"$log" 2>&1 &
            MEMLET_DESKTOP_PIDS="$MEMLET_DESKTOP_PIDS $!"
            wayland_read_probe "$probe" || true
            export XDG_CURRENT_DESKTOP=sway
            ;;
        *) echo "wayland_start: no compositor $compositor" >&2; return 1 ;;
    esac
    export DISPLAY XDG_SESSION_TYPE=wayland
    if [ -n "$XAUTHORITY" ]; then export XAUTHORITY; else unset XAUTHORITY; fi
    [ -n "$DISPLAY" ] || { echo "$compositor gave no Xwayland display: $(tail -5 "$log")" >&2; return 1; }
    for i in $(seq 1 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xwayland on $DISPLAY does not answer: $(tail -5 "$log")" >&2
    return 1
}
