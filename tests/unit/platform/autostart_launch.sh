#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The autostart entry the program writes, as real implementations read it: desktop-file-validate
# accepts it, dex starts it as a session's autostart would, and GLib's launcher (the reference
# reader of Exec=) runs the program by its exact path, for paths that need quoting. Then two
# copies of the program share the entry, and the program of one is removed.
#   autostart_launch.sh PROBE   PROBE registers/removes the entry with the program's backend
set -euo pipefail
probe=${1:?the autostart probe}
for tool in desktop-file-validate dex gio; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

tmp=$(mktemp -d /tmp/memlet-autostart.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
# Nothing but our entry may be found: no system-wide autostart folders, no installed apps.
export XDG_CONFIG_HOME=$tmp/config XDG_CONFIG_DIRS=$tmp/none XDG_DATA_DIRS=$tmp/none
export XDG_DATA_HOME=$tmp/data
export MEMLET_MARK=$tmp/ran
entry=$XDG_CONFIG_HOME/autostart/Memlet2.desktop
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A stand-in for the program at <folder>/memlet: it records the path it was started by.
make_program() {
    local dir=$tmp/programs/$1
    mkdir -p "$dir"
    printf '#!/bin/sh\nprintf "%%s" "$0" > "$MEMLET_MARK"\n' >"$dir/memlet"
    chmod +x "$dir/memlet"
}

# started_by NAME CMD...: runs CMD and waits for the program to record its path.
started_by() {
    local name=$1 expected=$2
    shift 2
    rm -f "$MEMLET_MARK"
    "$@" >"$tmp/launcher.log" 2>&1 || { fail "$name: $* failed: $(cat "$tmp/launcher.log")"; return; }
    local i
    for i in $(seq 1 100); do
        [ -s "$MEMLET_MARK" ] && break
        sleep 0.1
    done
    [ -s "$MEMLET_MARK" ] || { fail "$name: $1 did not start the program"; return; }
    [ "$(cat "$MEMLET_MARK")" = "$expected" ] ||
        fail "$name: $1 started '$(cat "$MEMLET_MARK")', not '$expected'"
}

# folder name | started by dex | started by GLib
# dex 0.9 does not undo the backslash escapes inside quotes nor "%%"; GLib (and systemd's
# generator) look the program up before turning "%%" back into "%". Those rows are only
# validated; every row that a launcher reads by the rules must start the exact program.
rows=(
    "plain|yes|yes"
    "with space|yes|yes"
    "it's quoted|yes|yes"
    'double"quote|no|yes'
    'back\slash|no|yes'
    'dollar$HOME|no|yes'
    'tick`id`|no|yes'
    'shell <a>~|&;*?#()|yes|yes'
    "Заметки 2|yes|yes"
    "100%|no|no"
)

for row in "${rows[@]}"; do
    dex_runs=${row##*|}
    rest=${row%|*}
    glib_runs=$dex_runs
    dex_runs=${rest##*|}
    name=${rest%|*}
    make_program "$name"
    program=$tmp/programs/$name/memlet

    "$probe" register "$program"
    [ -f "$entry" ] || { fail "$name: no entry written"; continue; }
    "$probe" exists || fail "$name: the entry is not found"
    desktop-file-validate "$entry" >"$tmp/validate.log" 2>&1 ||
        fail "$name: desktop-file-validate: $(cat "$tmp/validate.log")"
    grep -Fxq "Executing command: $program" <(dex -ad -e openbox 2>&1) ||
        { [ "$dex_runs" = no ] || fail "$name: dex -ad does not list it: $(dex -ad 2>&1)"; }
    [ "$dex_runs" = yes ] && started_by "$name" "$program" dex -a -e openbox
    [ "$glib_runs" = yes ] && started_by "$name" "$program" gio launch "$entry"
    "$probe" remove
    [ ! -e "$entry" ] || fail "$name: the entry is still there after removal"
    ! "$probe" exists || fail "$name: the entry is still found after removal"
done

# Two copies: the entry of the installed one stays its own when a portable one asks, and the
# session skips it once its program is removed (TryExec), so the next copy to start takes it.
make_program installed
make_program "portable copy"
installed=$tmp/programs/installed/memlet
portable="$tmp/programs/portable copy/memlet"
ln -s "$installed" "$tmp/programs/memlet-link"
claim() {
    local got
    got=$("$probe" claim "$1")
    [ "$got" = "$2" ] || fail "$3: the claim of $1 is '$got', not '$2'"
}
claim "$portable" "none unticked keep" "no entry yet"
"$probe" register "$installed"
grep -Fxq "TryExec=$installed" "$entry" || fail "the entry has no TryExec for $installed"
desktop-file-validate "$entry" || fail "the entry with TryExec is not valid"
written=$(cat "$entry")
claim "$portable" "another-copy unticked keep" "the installed copy's entry, from the portable one"
claim "$installed" "this-copy ticked rewrite" "the installed copy's own entry"
claim "$tmp/programs/memlet-link" "this-copy ticked rewrite" "the installed copy through a link"
[ "$(cat "$entry")" = "$written" ] || fail "asking whose the entry is changed it"
started_by "installed" "$installed" dex -a -w -e openbox
started_by "installed, GLib" "$installed" gio launch "$entry"

rm "$installed"
rm -f "$MEMLET_MARK"
[ -z "$(dex -ad -e openbox 2>&1)" ] || fail "dex would run the removed program: $(dex -ad 2>&1)"
dex -a -w -e openbox >"$tmp/launcher.log" 2>&1 || fail "dex -a failed: $(cat "$tmp/launcher.log")"
[ ! -e "$MEMLET_MARK" ] || fail "dex started '$(cat "$MEMLET_MARK")' from the removed program's entry"
! gio launch "$entry" >/dev/null 2>&1 || fail "GLib launched the removed program's entry"
claim "$portable" "no-program ticked rewrite" "a removed program's entry"
"$probe" register "$portable"
started_by "portable, after the removal" "$portable" dex -a -w -e openbox
"$probe" remove

# Removed, the entry starts nothing at the next logon; removing again changes nothing.
[ -z "$(dex -ad -e openbox 2>&1)" ] || fail "dex still finds an entry: $(dex -ad 2>&1)"
"$probe" remove || fail "removing a missing entry failed"

[ "$failures" = 0 ] || exit 1
echo "ok"
