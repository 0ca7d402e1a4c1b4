#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two copies of the real program, an installed one and a portable one, and the one autostart
# entry of the user: a copy that starts rewrites the entry only when it starts this very file
# (by any link) or a file that is gone. Each copy runs until its start is over (its name is on
# a private session bus), then ends by SIGTERM.
#   autostart_copies.sh MEMLET   MEMLET is the built program
set -euo pipefail
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${MEMLET_PRIVATE_BUS:-}" ]; then
    MEMLET_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
program=${1:?the built program}
for tool in dex gdbus; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

tmp=$(mktemp -d /tmp/memlet-copies.XXXXXX)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/config XDG_CONFIG_DIRS=$tmp/none XDG_DATA_DIRS=$tmp/none
export XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$tmp/runtime"
export QT_QPA_PLATFORM=offscreen
entry=$XDG_CONFIG_HOME/autostart/Memlet2.desktop
installed=$tmp/installed/memlet
portable="$tmp/portable copy/memlet"
mkdir -p "$tmp/installed" "$tmp/portable copy" "$tmp/bin" "$XDG_CONFIG_HOME/autostart"
cp "$program" "$installed"
cp "$program" "$portable"
ln -s "$installed" "$tmp/bin/memlet"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

on_bus() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner io.github.memlet.Memlet 2>/dev/null |
        grep -q true
}

# run_copy PATH: starts the program by PATH, waits until its start is over, ends it.
run_copy() {
    "$1" >"$tmp/copy.log" 2>&1 &
    pid=$!
    local i
    for i in $(seq 1 300); do
        on_bus && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    on_bus || fail "$1 did not finish its start: $(cat "$tmp/copy.log")"
    kill -TERM "$pid"
    wait "$pid" || fail "$1 ended with status $?: $(cat "$tmp/copy.log")"
    pid=
    ! on_bus || fail "$1 still holds its name on the bus"
}

# The entry as an older version of the program wrote it: no TryExec.
printf '[Desktop Entry]\nType=Application\nName=Memlet2\nExec=%s\n' "$installed" >"$entry"
old=$(cat "$entry")

run_copy "$portable"
[ "$(cat "$entry")" = "$old" ] || fail "the portable copy rewrote the installed copy's entry: $(cat "$entry")"

# The installed copy, started through a link, finds its own entry and writes it again.
run_copy "$tmp/bin/memlet"
grep -Fxq "TryExec=$installed" "$entry" || fail "the installed copy did not rewrite its entry: $(cat "$entry")"
grep -Fxq "Exec=$installed" "$entry" || fail "the rewritten entry starts: $(grep ^Exec= "$entry")"
mine=$(cat "$entry")
run_copy "$portable"
[ "$(cat "$entry")" = "$mine" ] || fail "the portable copy took the rewritten entry: $(cat "$entry")"

# The installed program is removed: the session skips its entry, and the next copy to start
# takes it over.
rm "$installed"
[ -z "$(dex -ad -e openbox 2>&1)" ] || fail "dex would run the removed program: $(dex -ad -e openbox 2>&1)"
run_copy "$portable"
grep -Fxq "TryExec=$portable" "$entry" || fail "the portable copy did not take over the entry: $(cat "$entry")"
dex -ad -e openbox | grep -Fxq "Executing command: $portable" ||
    fail "dex does not start the portable copy: $(dex -ad -e openbox 2>&1)"

[ "$failures" = 0 ] || exit 1
echo "ok"
