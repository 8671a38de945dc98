#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Real X11 key events (through XTEST) into the calculator's display: Delete, the arrows, Home, End
# and the edit box's shortcuts carry control characters in their X11 text and must keep working;
# the keypad's decimal key types the separator. Starts its own Xvfb.
#   x11-keys.sh PROBE
set -euo pipefail
probe=$1
. "$(dirname "$0")/x11-probe.sh"
start_display
start_probe "$probe"

# 1234, Home Delete -> 234; End Left BackSpace -> 24; Ctrl+A Ctrl+X -> empty; Ctrl+V twice ->
# 2424; Left Left Delete -> 244; + stores it; 6, keypad decimal, 5 -> 6,5; F12 reports.
xdotool type --delay 20 1234
xdotool key --delay 20 Home Delete End Left BackSpace ctrl+a ctrl+x ctrl+v ctrl+v Left Left Delete
xdotool type --delay 20 +6
xdotool key --delay 20 KP_Decimal 5 F12

expect_report 'display=6,5 operation=1 first=244'
echo "real X11 keys: $line"
