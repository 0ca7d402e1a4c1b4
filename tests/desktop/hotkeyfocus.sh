#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The keys typed after a call by key go into the note: Super+N (the program's own grab),
# `memlet --toggle` bound to a key of openbox's, `memlet --toggle` and `memlet --show` run from
# another program each show the window active, with the editor holding the keys, whatever the
# hot key's focus option says; working elsewhere then slides the window out, as after a click.
# Another program (an editor, which would take the words) has the focus before each call. Under
# openbox and xfwm4 (MEMLET_WMS names others).
source "$(dirname "$0")/lib.sh"

crlf() { printf '%s\r\n' "$@"; }
shown() { [ "$(window_geometry "$(memlet_window)" | cut -d' ' -f1,3)" = "0 621" ]; }
hidden() { [ "$(window_geometry "$(memlet_window)" | cut -d' ' -f3)" = 1 ]; }
active() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | awk '{sub(",", "", $5); print $5}'; }
memlet_active() { [ "$(active)" = "$(printf '0x%x' "$(memlet_window)")" ]; }
editor_active() { [ "$(active)" = "$(printf '0x%x' "$editor")" ]; }
memlet_command() { (cd "$APPDIR" && ./memlet "$@"); }

# A call: the editor has the focus, the call shows the window active; the words typed next reach
# the note's file on Ctrl+S; activating the editor then slides the window out.
check_call() {
    local what=$1 word=$2
    shift 2
    xdotool windowactivate "$editor" 2>/dev/null || true
    wait_for editor_active || fail "$wm: the editor did not take the focus before $what"
    "$@"
    wait_for shown || fail "$wm: $what did not show the window"
    wait_for memlet_active || fail "$wm: after $what the active window is $(active), not Memlet's"
    xdotool key --clearmodifiers ctrl+End
    xdotool type --delay 20 " $word"
    xdotool key --clearmodifiers ctrl+s
    wait_for grep -q "$word" "$APPDIR/Data/Work.note" ||
        fail "$wm: the words typed after $what did not reach the note: $(cat "$APPDIR/Data/Work.note")"
    memlet_active || fail "$wm: after $what the window lost the focus: $(active)"
    xdotool windowactivate "$editor" 2>/dev/null || true
    wait_for hidden || fail "$wm: after $what, working elsewhere did not slide the window out"
    echo "$wm: $what: active, the note took \"$word\", slid out when left"
}

for wm in ${MEMLET_WMS:-openbox xfwm4}; do
    for focus_option in 0 1; do
        desktop_test_begin "$wm"
        start_xedit 300x200+1500+100 || fail "$wm: no editor"
        editor=$XEDIT_ID

        mkdir -p "$APPDIR/Data"
        crlf Work >"$APPDIR/Data/noteslist"
        printf 'start' >"$APPDIR/Data/Work.note"
        crlf "[Options]" "CurrentNoteName=Work" "EnableHotkey=1" \
            "FocusOnCallByHotkey=$focus_option" >"$APPDIR/memlet.ini"
        memlet_start
        wait_for hidden || fail "$wm: not hidden at start"

        check_call "Super+N (option $focus_option)" "hotkey$focus_option" xdotool key super+n
        check_call "memlet --toggle (option $focus_option)" "toggle$focus_option" memlet_command --toggle
        check_call "memlet --show (option $focus_option)" "show$focus_option" memlet_command --show
        if [ "$wm" = openbox ]; then
            # A key of the window manager's own that runs the command, as a user binds one.
            mkdir -p "$XDG_CONFIG_HOME/openbox"
            cat >"$XDG_CONFIG_HOME/openbox/rc.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="C-A-m">
      <action name="Execute"><command>$APPDIR/memlet --toggle</command></action>
    </keybind>
  </keyboard>
</openbox_config>
EOF
            openbox --reconfigure
            sleep 0.5
            check_call "openbox's key for memlet --toggle (option $focus_option)" \
                "bound$focus_option" xdotool key ctrl+alt+m
        fi
        shot "hotkeyfocus-$wm-$focus_option"

        desktop_test_cleanup
        trap - EXIT
        MEMLET_PID=""
    done
done
echo ok
