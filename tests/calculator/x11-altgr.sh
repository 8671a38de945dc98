#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Characters of a keyboard layout's third level, typed with AltGr on a real X server, reach the
# calculator's display: the Lithuanian layout gives the digits there, its IBM variant the comma.
# Qt reports AltGr on X11 as its own modifier, not as Ctrl+Alt, so the keys are sent as a user's
# are: the right Alt key (ISO_Level3_Shift in both layouts) held through XTEST. Starts its own
# Xvfb; run it inside tests/support/private-session.sh.
#   x11-altgr.sh PROBE
set -euo pipefail
probe=$1
work=$(mktemp -d)
xvfb_pid=
probe_pid=
cleanup() {
    [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# -noreset: the layout set below must outlive setxkbmap's own connection.
mkfifo "$work/display"
exec {display_fd}<>"$work/display"
Xvfb -displayfd "$display_fd" -noreset -nolisten tcp -screen 0 1024x768x24 >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 60 -u "$display_fd" number || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$number
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
setxkbmap -layout lt

mkfifo "$work/out"
"$probe" >"$work/out" 2>"$work/probe.log" &
probe_pid=$!
exec {out_fd}<"$work/out"
read -r -t 60 -u "$out_fd" line || { echo "the window did not come up" >&2; cat "$work/probe.log" >&2; exit 1; }
[ "$line" = ready ] || { echo "unexpected: $line" >&2; exit 1; }

# Key codes of the evdev rules Xvfb uses: 108 right Alt, 10 and 11 the keys 1 and 2 of the
# number row, 59 the key right of M, 50 left Shift, 14 the number row's 5.
altgr() { xdotool keydown 108 key "$1" keyup 108; }
altgr 10
altgr 11
setxkbmap -layout lt -variant ibm
altgr 59
xdotool keydown 50 key 14 keyup 50 # the IBM variant's digits are on the second level
xdotool key F12

read -r -t 60 -u "$out_fd" line || { echo "no report" >&2; cat "$work/probe.log" >&2; exit 1; }
expected='display=12,5 operation=0 first='
if [ "$line" != "$expected" ]; then
    echo "expected: $expected" >&2
    echo "actual:   $line" >&2
    exit 1
fi
wait "$probe_pid"
probe_pid=
echo "AltGr on real layouts: $line"
