#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Real X11 key events (through XTEST) into the calculator's display: Delete, the arrows, Home, End
# and the edit box's shortcuts carry control characters in their X11 text and must keep working;
# the keypad's decimal key types the separator. Starts its own Xvfb.
#   x11-keys.sh PROBE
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

# Xvfb picks a free display number itself and writes it to the descriptor given.
mkfifo "$work/display"
exec {display_fd}<>"$work/display"
Xvfb -displayfd "$display_fd" -nolisten tcp -screen 0 1024x768x24 >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 60 -u "$display_fd" number || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$number
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

mkfifo "$work/out"
"$probe" >"$work/out" 2>"$work/probe.log" &
probe_pid=$!
exec {out_fd}<"$work/out"
read -r -t 60 -u "$out_fd" line || { echo "the window did not come up" >&2; cat "$work/probe.log" >&2; exit 1; }
[ "$line" = ready ] || { echo "unexpected: $line" >&2; exit 1; }

# 1234, Home Delete -> 234; End Left BackSpace -> 24; Ctrl+A Ctrl+X -> empty; Ctrl+V twice ->
# 2424; Left Left Delete -> 244; + stores it; 6, keypad decimal, 5 -> 6,5; F12 reports.
xdotool type --delay 20 1234
xdotool key --delay 20 Home Delete End Left BackSpace ctrl+a ctrl+x ctrl+v ctrl+v Left Left Delete
xdotool type --delay 20 +6
xdotool key --delay 20 KP_Decimal 5 F12

read -r -t 60 -u "$out_fd" line || { echo "no report" >&2; cat "$work/probe.log" >&2; exit 1; }
expected='display=6,5 operation=1 first=244'
if [ "$line" != "$expected" ]; then
    echo "expected: $expected" >&2
    echo "actual:   $line" >&2
    exit 1
fi
wait "$probe_pid"
probe_pid=
echo "real X11 keys: $line"
