# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the desktop tests: the real program on a private X display.
#   desktop_test_begin [wm] [WxH] a display with a window manager and D-Bus, a fresh program folder
#                             $APPDIR holding a copy of the program; everything ends at exit
#   memlet_start [args]       starts the copy in $APPDIR, sets MEMLET_PID, waits for its window
#   memlet_stop               ends it with SIGTERM and waits
#   memlet_window [PID]       the X id of the main window (title "Memlet") of the program
#   memlet_copy NAME INI      a further copy memlet-NAME in $APPDIR/NAME with that settings
#                             text; copies of other names run side by side (one lock each)
#   memlet_start_copy NAME    starts it; its PID is in COPY_PID and in TEST_PIDS
#   memlet_slide_in X Y       clicks the hidden strip at X Y and prints the id of the shown
#                             window (a native window of its own, not the strip's)
#   window_geometry ID        "x y w h" of a window, from xwininfo
#   copy_geometry PID         the same of that process's main window
#   wait_geometry PID WANT    up to 10 s for that process's main window to have WANT
#   other_window GEOMETRY     another program's window (xlogo) there; its id in $other
#   start_xedit GEOMETRY      another program's window that takes the focus; its id in $XEDIT_ID
#   wait_for CMD...           retries a command for up to 10 s
#   wait_long CMD...          the same for up to 30 s
#   still_for SECONDS CMD...  the command holds all that time (a thing that must not happen,
#                             watched throughout rather than looked at once after a sleep)
#   settle [ID]               waits until the program has handled the input sent so far (and
#                             what that input posted): its event loop answers a _NET_WM_PING
#                             to its main window (or ID); fails after 10 s without an answer
#   memlet_popup              the id of a popup (a menu, a drop-down list) of the program shown
#   error_box                 the id of a box (an error, a notice) the program shows
#   box_up                    the program shows a box
#   memlet_focused ID         the keyboard focus is in that window
#   has_icon ID               the window has an icon (_NET_WM_ICON)
#   main_focused              the main window has the focus; focus_is says where it is
#   ends_within SECONDS PID   waits for a child process to end; its exit status goes to $status
#   memlet_type_shown TEXT    slides the window in (a click on the strip at the left edge) and
#                             types TEXT at the end of the note
#   notes_page WIN            the notes page of the shown window WIN, for the five below:
#   page_click X Y            clicks the window's point X Y (of its client area)
#   choose N [M]              the list menu's Nth item by the keyboard, of its submenu the Mth
#   pick LETTERS              selects the first entry of the list that begins with LETTERS
#   expect_list A,B,.. WHAT   waits for noteslist to hold these names, else fails
#   expect_note NAME TEXT WHAT  waits for NAME.note to hold TEXT, else fails
#   keep_letters L:U...       puts Russian letters (xmodmap names after Cyrillic_, lower:upper)
#                             on spare keys, before the program starts
#   shot NAME                 saves a screenshot to $MEMLET_SHOTS/NAME.png
#   fail MSG                  prints and exits 1
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/desktop-session.sh"

MEMLET_BIN=${MEMLET_BIN:?the program to test}
MEMLET_SHOTS=${MEMLET_SHOTS:-$(pwd)/screenshots}
mkdir -p "$MEMLET_SHOTS"
MEMLET_PID=""
TEST_PIDS=""

fail() {
    echo "FAIL: $*" >&2
    # What the screen showed then, for the one who reads the log.
    if [ -n "${DISPLAY:-}" ] && [ -n "${MEMLET_SHOTS:-}" ]; then
        mkdir -p "$MEMLET_SHOTS" 2>/dev/null &&
            timeout 10 import -window root "$MEMLET_SHOTS/failed-$(basename "$0" .sh).png" 2>/dev/null || true
    fi
    exit 1
}

# xdotool's search walks the window tree, and a window that goes away under it (each slide
# replaces one, a box closes) ends it with BadWindow: such a search is made again. One that
# finds nothing fails as before; every other command is xdotool's own. By its path: bash 5.2's
# `command` builtin lets set -e end the script inside a `|| true`.
MEMLET_XDOTOOL=$(type -P xdotool) || MEMLET_XDOTOOL=xdotool-missing
xdotool() {
    [ "${1:-}" = search ] || { "$MEMLET_XDOTOOL" "$@"; return; }
    local try out status err=${TMPDIR:-/tmp}/memlet-search.$BASHPID
    for try in 1 2 3 4 5; do
        status=0
        out=$("$MEMLET_XDOTOOL" "$@" 2>"$err") || status=$?
        grep -q '^X Error' "$err" 2>/dev/null || break
    done
    [ -n "$out" ] && printf '%s\n' "$out"
    cat "$err" >&2 2>/dev/null
    rm -f "$err"
    return "$status"
}

desktop_test_cleanup() {
    local pid
    for pid in $MEMLET_PID $TEST_PIDS; do kill "$pid" 2>/dev/null || true; done
    for pid in $MEMLET_PID $TEST_PIDS; do
        for _ in $(seq 1 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        kill -9 "$pid" 2>/dev/null || true
    done
    desktop_stop
    if [ -n "${APPDIR:-}" ]; then rm -rf "$APPDIR"; fi
}

desktop_test_begin() {
    APPDIR=$(mktemp -d /tmp/memlet-desktop.XXXXXX)
    cp "$MEMLET_BIN" "$APPDIR/memlet"
    # A program that ran before: the very first start slides the window in (firststart.sh).
    : >"$APPDIR/memlet.ini"
    export XDG_CONFIG_HOME=$APPDIR/config XDG_DATA_HOME=$APPDIR/share
    export XDG_RUNTIME_DIR=$APPDIR/runtime
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    trap desktop_test_cleanup EXIT
    # A test without its window manager would fail later, and for another reason.
    desktop_start "${1:-openbox}" "${2:-1920x1080}" || fail "no desktop session under ${1:-openbox}"
}

wait_for() {
    local i
    for i in $(seq 1 "${WAIT_TRIES:-100}"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
settle() {
    local id=${1:-} try status
    # The main window is replaced by a new native one as it slides in and out: a window that
    # is gone, or none for a moment, is looked up again.
    for try in 1 2 3 4 5; do
        [ -n "$id" ] || { wait_for has_main_window && id=$(memlet_window); } ||
            fail "settle: the program has no main window"
        status=0
        "${MEMLET_XSETTLE:?the settle tool (memlet_xsettle)}" "$id" || status=$?
        [ "$status" -eq 0 ] && return 0
        [ "$status" -eq 3 ] || fail "settle: the program did not answer (window $id)"
        id=""
    done
    fail "settle: the program's main window kept going away"
}
still_for() {
    local until=$(($(date +%s%N) + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1e9 }')))
    shift
    while [ "$(date +%s%N)" -lt "$until" ]; do
        "$@" >/dev/null 2>&1 || return 1
        sleep 0.05
    done
    "$@" >/dev/null 2>&1
}
# For what a loaded two-core machine may take long over (a program's first window, a window
# manager's first focus), not for what the program should do at once.
wait_long() { WAIT_TRIES=300 wait_for "$@"; }

ends_within() {
    local i
    for i in $(seq 1 $(($1 * 10))); do kill -0 "$2" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$2" 2>/dev/null && return 1
    status=0
    wait "$2" 2>/dev/null || status=$?
}

memlet_type_shown() {
    local id
    id=$(memlet_slide_in 0 540) ||
        fail "the window did not slide in: $(window_geometry "$(memlet_window)")"
    wait_long memlet_focused "$id" ||
        fail "the shown window $id never got the keyboard focus (it is in $(xdotool getwindowfocus))"
    xdotool key --clearmodifiers ctrl+End
    xdotool type --delay 10 "$1"
}

memlet_window() {
    # The tray icon's window carries the same title; the main window alone keeps out of the
    # taskbar.
    local id
    for id in $(xdotool search --all --pid "${1:-$MEMLET_PID}" --name '^Memlet$' 2>/dev/null); do
        if xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q SKIP_TASKBAR; then
            echo "$id"
            return 0
        fi
    done
}

# The copy offers its commands on the session bus: a `memlet --toggle` before that starts
# another copy.
serves_commands() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:io.github.memlet.Memlet 2>/dev/null |
        grep -q 'boolean true'
}

has_main_window() { [ -n "$(memlet_window "$@")" ]; }

memlet_start() {
    (cd "$APPDIR" && exec ./memlet "$@") >"$APPDIR/stdout.log" 2>&1 &
    MEMLET_PID=$!
    wait_long memlet_mapped || fail "the main window never mapped: $(unmapped_why "$MEMLET_PID")"
}

# What a start that shows no main window left behind, for the failure's message.
unmapped_why() {
    local pid=$1 id
    kill -0 "$pid" 2>/dev/null && echo "process alive;" || echo "process gone;"
    for id in $(xdotool search --all --pid "$pid" 2>/dev/null); do
        echo "window $id \"$(xdotool getwindowname "$id" 2>/dev/null)\"" \
            "$(xwininfo -id "$id" 2>/dev/null | awk '/Map State/ { print $3 }')" \
            "$(xprop -id "$id" _NET_WM_STATE _NET_WM_WINDOW_TYPE 2>/dev/null | tr '\n' ' ')" \
            "$(window_geometry "$id");"
    done
    echo "output: $(tail -c 600 "$APPDIR/stdout.log" 2>/dev/null)"
}

memlet_stop() {  # SIGTERM, as a logout sends it, and waits for the end
    kill "$MEMLET_PID" 2>/dev/null || true
    wait "$MEMLET_PID" 2>/dev/null || true
    MEMLET_PID=""
}

memlet_copy() {
    mkdir -p "$APPDIR/$1"
    cp "$APPDIR/memlet" "$APPDIR/$1/memlet-$1"
    printf '%s' "$2" >"$APPDIR/$1/memlet-$1.ini"
}

memlet_start_copy() {
    (cd "$APPDIR/$1" && exec "./memlet-$1") >"$APPDIR/$1/stdout.log" 2>&1 &
    COPY_PID=$!
    TEST_PIDS="$TEST_PIDS $COPY_PID"
    wait_long memlet_mapped "$COPY_PID" ||
        fail "copy $1: the main window never mapped: $(unmapped_why "$COPY_PID")"
}

memlet_slide_in() {
    xdotool mousemove "$1" "$2" click 1
    local id w
    for _ in $(seq 1 100); do
        id=$(memlet_window)
        # The strip (a dock window) grows wide during the slide; the shown window replaces it
        # at its end.
        if [ -n "$id" ] && ! xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _DOCK; then
            read -r _ _ w _ < <(window_geometry "$id")
            [ "${w:-0}" -ge 600 ] && { echo "$id"; return 0; }
        fi
        sleep 0.1
    done
    return 1
}

memlet_popup() {
    local id
    for id in $(xdotool search --all --onlyvisible --pid "${1:-$MEMLET_PID}" 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' &&
            { echo "$id"; return 0; }
    done
    return 1
}
no_popup() { ! memlet_popup "$@" >/dev/null; }

# The boxes carry the program's title.
error_box() { xdotool search --all --onlyvisible --pid "$MEMLET_PID" --name '^Memlet2$' | head -1; }
# A function, so that each try of a wait looks again.
box_up() { [ -n "$(error_box)" ]; }

# Read to the end: with pipefail, grep -q quitting at the first line of a big icon kills xprop
# with SIGPIPE, and the window looked as if it had none.
has_icon() {
    local icons
    icons=$(xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -c 'Icon (' || true)
    [ "${icons:-0}" -gt 0 ]
}

memlet_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# The main window (after a slide in: the shown one, a native window of its own) has the focus.
main_focused() { memlet_focused "$(memlet_window)"; }
focus_is() { echo "the focus is in $(xdotool getwindowfocus 2>&1), the main window is $(memlet_window)"; }

memlet_mapped() {
    local id
    id=$(memlet_window "${1:-}")
    [ -n "$id" ] && xwininfo -id "$id" | grep -q 'IsViewable'
}

window_geometry() {
    # xwininfo without an id waits for a click: the window may be between two native windows.
    [ -n "${1:-}" ] || { echo "none"; return 0; }
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

copy_geometry() { window_geometry "$(memlet_window "$1")"; }

wait_geometry() {
    local i
    for i in $(seq 1 100); do
        [ "$(copy_geometry "$1")" = "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# Another program's window that takes the focus (xfwm4 gives none to xlogo): xedit, started
# again when a start of it shows no window (seen under load), its output kept for the message.
# Its window's id goes to $XEDIT_ID.
start_xedit() {
    local try pid
    for try in 1 2 3; do
        xedit -geometry "$1" >>"$APPDIR/xedit.log" 2>&1 &
        pid=$!
        TEST_PIDS="$TEST_PIDS $pid"
        if wait_for xdotool search --onlyvisible --name '^xedit$'; then
            XEDIT_ID=$(xdotool search --onlyvisible --name '^xedit$' | head -1)
            return 0
        fi
        kill "$pid" 2>/dev/null || true
    done
    echo "xedit showed no window: $(tail -5 "$APPDIR/xedit.log" 2>/dev/null)" >&2
    return 1
}

other_window() {
    xlogo -geometry "$1" &
    TEST_PIDS="$TEST_PIDS $!"
    wait_long xdotool search --name '^xlogo$' || fail "no other window"
    other=$(xdotool search --name '^xlogo$' | head -1)
}

# Without it xdotool maps a spare key for each letter and maps it back right after the press: a
# program that reads the press later, on a loaded machine, finds the key empty.
keep_letters() {
    local spare k=0 pair
    mapfile -t spare < <(xmodmap -pke | awk '$1 == "keycode" && $2 > 100 && NF == 3 { print $2 }')
    [ ${#spare[@]} -ge $# ] || fail "only ${#spare[@]} spare keys for $# Russian letters"
    for pair in "$@"; do
        xmodmap -e "keycode ${spare[$k]} = Cyrillic_${pair%%:*} Cyrillic_${pair##*:}"
        k=$((k + 1))
    done
}

# first COMMAND...: the first line COMMAND prints. Not "| head -1": a shell function writes line
# by line, and under pipefail the line it writes after head has gone ends the test.
first() {
    local all
    all=$("$@") || true
    [ -n "$all" ] && printf '%s\n' "${all%%$'\n'*}"
    return 0
}

# grab IMPORT-ARGUMENTS...: ImageMagick's import, again when it fails: it walks the window tree,
# and a window that goes away under it (each slide replaces one) ends it with BadWindow.
grab() {
    local try
    for try in 1 2 3 4; do
        import "$@" 2>/dev/null && return 0
        sleep 0.1
    done
    import "$@"
}

shot() {
    grab -window root "$MEMLET_SHOTS/$1.png" || fail "the screenshot $1 could not be taken"
}

# The notes page lies below the tab row (28 px): the list menu button NL_Menu at its left, the
# list NotesNamesList beside it.
notes_page() { read -r page_x page_y _ _ < <(window_geometry "$1"); }
page_click() { xdotool mousemove $((page_x + $1)) $((page_y + $2)) click 1; settle; }
choose() {
    page_click $((9 + 24)) $((28 + 8 + 10))
    # The keys go to the menu once it is up.
    wait_for memlet_popup || fail "the list menu did not open"
    xdotool key --delay 80 --repeat "$1" Down
    if [ -n "${2:-}" ]; then
        xdotool key Right
        settle
        [ "$2" -gt 1 ] && xdotool key --delay 80 --repeat $(($2 - 1)) Down
    fi
    xdotool key Return
    settle
}
# A click gives the list the keyboard (Escape closes what the click dropped down), the letters
# select.
pick() {
    page_click 150 $((28 + 8 + 10))
    xdotool key Escape
    settle
    xdotool type --delay 80 "$1"
    settle
}
noteslist() { tr -d '\r' <"$APPDIR/Data/noteslist" | paste -sd, -; }
expect_list() {
    wait_for bash -c "[ \"\$(tr -d '\r' <'$APPDIR/Data/noteslist' | paste -sd, -)\" = '$1' ]" ||
        fail "$2: noteslist is '$(noteslist)', not '$1'"
}
note_text() { cat "$APPDIR/Data/$1.note" 2>/dev/null || echo "<no file>"; }
expect_note() {
    wait_for bash -c "[ \"\$(cat '$APPDIR/Data/$1.note' 2>/dev/null)\" = '$2' ]" ||
        fail "$3: $1.note holds '$(note_text "$1")', not '$2'"
}
