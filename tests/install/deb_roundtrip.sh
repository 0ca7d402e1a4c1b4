#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The .deb on this machine as a user meets it: dpkg -i installs it; its menu entry's command
# starts the program for a throwaway non-root user on a private X display; the program keeps its
# settings and notes in that user's ~/.local/share/Memlet2, since /usr/bin is not writable, and a
# note typed there reaches its file; dpkg -r removes every file the package brought.
# It changes the system, so it runs only as root with MEMLET_DEB_ROUNDTRIP=1 and skips otherwise.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
if [ "${MEMLET_DEB_ROUNDTRIP:-}" != 1 ] || [ "$(id -u)" != 0 ]; then
    echo "skipped: installs a package and adds a user; run as root with MEMLET_DEB_ROUNDTRIP=1"
    exit 77
fi
installed() { dpkg-query -W -f='${Status}' memlet 2>/dev/null | grep -qx 'install ok installed'; }
installed && fail "memlet is installed on this machine already; this test would replace it"
source "$here/../../scripts/desktop-session.sh"

scratch=$(mktemp -d /tmp/memlet-deb.XXXXXX)
user=memlet-rt-$$
home=/home/$user
MEMLET_PID=""
RUNNER=""
WE_INSTALLED=""
cleanup() {
    local pid
    for pid in $MEMLET_PID $RUNNER; do kill "$pid" 2>/dev/null || true; done
    for pid in $MEMLET_PID $RUNNER; do
        for _ in $(seq 1 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        kill -9 "$pid" 2>/dev/null || true
    done
    desktop_stop
    if [ -n "$WE_INSTALLED" ] && installed; then dpkg -r memlet >/dev/null 2>&1 || true; fi
    if id "$user" >/dev/null 2>&1; then userdel --remove "$user" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT

wait_for() {
    for _ in $(seq 1 100); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# ---- install ---------------------------------------------------------------------------------
deb=$(build_deb "$scratch/pkg")
WE_INSTALLED=1
dpkg -i "$deb" >"$scratch/dpkg-i.log" 2>&1 || fail "dpkg -i: $(cat "$scratch/dpkg-i.log")"
installed || fail "dpkg -i left the package in state $(dpkg-query -W -f='${Status}' memlet)"
dpkg -L memlet >"$scratch/owned"
entry=/usr/share/applications/memlet.desktop
[ -f "$entry" ] && [ -x /usr/bin/memlet ] || fail "no menu entry or program after dpkg -i"

# ---- a normal user starts it from the menu entry's command line ------------------------------
useradd --create-home --user-group --shell /bin/sh "$user"
runtime=$scratch/runtime
mkdir -p "$runtime" && chown "$user:" "$runtime" && chmod 700 "$runtime"
chmod 711 "$scratch"
desktop_start openbox
as_user() {
    runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" LANG=C.UTF-8 \
        PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$runtime" "$@"
}
as_user test -w /usr/bin && fail "the user can write /usr/bin; nothing would be proved"
[ "$(as_user sh -c 'command -v memlet')" = /usr/bin/memlet ] || fail "memlet is not on the PATH"
command=$(sed -n 's/^Exec=//p' "$entry")

start_memlet() {
    rm -f "$runtime/pid"
    # The user's own session bus, as a login gives one; the shell becomes the program.
    as_user dbus-run-session -- sh -c 'echo $$ >"$0"; exec '"$command" "$runtime/pid" \
        >"$scratch/memlet.log" 2>&1 &
    RUNNER=$!
    wait_for test -s "$runtime/pid" || fail "the menu entry's command did not start"
    MEMLET_PID=$(cat "$runtime/pid")
    wait_for memlet_mapped || fail "the main window never mapped: $(cat "$scratch/memlet.log")"
    win=$(memlet_window)
}
stop_memlet() {
    kill "$MEMLET_PID"
    wait_for bash -c "! kill -0 $MEMLET_PID" || fail "the program did not end on SIGTERM"
    wait "$RUNNER" 2>/dev/null || true
    MEMLET_PID="" RUNNER=""
}
memlet_window() { xdotool search --pid "$MEMLET_PID" --name '^Memlet$' 2>/dev/null | head -1; }
memlet_mapped() {
    local id
    id=$(memlet_window)
    [ -n "$id" ] && xwininfo -id "$id" | grep -q IsViewable
}
width() { xwininfo -id "$win" | awk '/Width:/{print $2}'; }
# The shown window is a native window of its own, not the strip's.
shown() { win=$(memlet_window); [ "$(width)" = 621 ]; }
slide_in() {
    xdotool mousemove 0 540 click 1
    wait_for shown || fail "the window did not slide in: width $(width)"
    sleep 0.3
}

folder=$home/.local/share/Memlet2
start_memlet
[ "$(stat -c %U /proc/"$MEMLET_PID")" = "$user" ] || fail "the program does not run as $user"
wait_for test -f "$folder/memlet.ini" || fail "no $folder/memlet.ini"
[ -d "$folder/Data" ] || fail "no $folder/Data"
[ "$(stat -c %U "$folder/memlet.ini")" = "$user" ] || fail "memlet.ini is not the user's"
[ ! -e /usr/bin/memlet.ini ] && [ ! -e /usr/bin/Data ] || fail "files beside /usr/bin/memlet"
# The menu entry names the window's class, so that a dock or task list ties the two together.
class=$(xprop -id "$win" WM_CLASS | sed 's/.*, "//; s/"$//')
[ "$class" = "$(sed -n 's/^StartupWMClass=//p' "$entry")" ] ||
    fail "the window's class $class is not the menu entry's StartupWMClass"

# Every Qt plugin the running program loaded comes from a package the .deb depends on.
depends=$(dpkg-query -W -f='${Depends}' memlet | tr ',|' '\n\n' | sed 's/^ *//; s/[ (:].*//')
plugins=$(awk '$6 ~ /\/qt6\/plugins\// {print $6}' /proc/"$MEMLET_PID"/maps | sort -u)
[ -n "$plugins" ] || fail "no Qt plugin in the program's maps"
for plugin in $plugins; do
    pkg=$(dpkg -S "$plugin" | sed 's/[:,].*//' | head -1)
    grep -qx "$pkg" <<<"$depends" || fail "$plugin comes from $pkg, which the package omits"
    echo "plugin $plugin from $pkg"
done

slide_in
stop_memlet
[ -f "$folder/memlet.ini" ] || fail "memlet.ini gone after the program ended"

# A second start with a note: what the user types reaches the note in the user's folder.
as_user sh -c "printf 'Alpha\r\nWork\r\n' >'$folder/Data/noteslist'
    printf 'start' >'$folder/Data/Work.note'
    printf '[Options]\r\nCurrentNoteName=Work\r\n' >'$folder/memlet.ini'"
start_memlet
slide_in
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 20 ' typed'
xdotool key --clearmodifiers ctrl+s
wait_for grep -q 'start typed' "$folder/Data/Work.note" ||
    fail "Ctrl+S did not write the note: $(cat -A "$folder/Data/Work.note")"
stop_memlet

# ---- remove ----------------------------------------------------------------------------------
dpkg -r memlet >"$scratch/dpkg-r.log" 2>&1 || fail "dpkg -r: $(cat "$scratch/dpkg-r.log")"
WE_INSTALLED=""
! installed || fail "still installed after dpkg -r"
[ ! -e /usr/bin/memlet ] || fail "/usr/bin/memlet is still there"
while read -r path; do
    [ -d "$path" ] || [ ! -e "$path" ] || fail "dpkg -r left $path"
done <"$scratch/owned"
# The user's notes are the user's: removing the program leaves them.
[ -f "$folder/Data/Work.note" ] || fail "dpkg -r took the user's notes"
echo ok
