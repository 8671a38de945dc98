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
. "$(dirname "$0")/x11-probe.sh"
# -noreset: the layout set below must outlive setxkbmap's own connection.
start_display -noreset
setxkbmap -layout lt
start_probe "$probe"

# Key codes of the evdev rules Xvfb uses: 108 right Alt, 10 and 11 the keys 1 and 2 of the
# number row, 59 the key right of M, 50 left Shift, 14 the number row's 5.
altgr() { xdotool keydown 108 key "$1" keyup 108; }
altgr 10
altgr 11
setxkbmap -layout lt -variant ibm
altgr 59
xdotool keydown 50 key 14 keyup 50 # the IBM variant's digits are on the second level
xdotool key F12

expect_report 'display=12,5 operation=0 first='
echo "AltGr on real layouts: $line"
