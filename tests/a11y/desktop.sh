#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# desktop.sh COMMAND [ARG ...]: runs COMMAND on a desktop a screen-reader user has: an X server
# of its own (Xvfb), the openbox window manager and the accessibility bus, on the session bus it
# is given. Run it inside tests/support/private-session.sh. COMMAND finds the display in DISPLAY;
# programs it starts expose themselves on the accessibility bus. Everything started here ends
# with it; the exit status is COMMAND's.
set -euo pipefail

started=()
# The X server ends last, so that no client of it sees it go.
cleanup() {
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null || true
        wait "${started[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT

# Xvfb writes the number of the display it found free on the descriptor it is given.
displayfd=$(mktemp "${XDG_RUNTIME_DIR:-/tmp}/display.XXXXXX")
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$displayfd" \
    >/dev/null 2>&1 &
started+=($!)
# Each service gets a minute: a loaded machine may take many times the usual moment.
for _ in $(seq 600); do
    [ -s "$displayfd" ] && break
    sleep 0.1
done
[ -s "$displayfd" ] || { echo "desktop.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$displayfd")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
started+=($!)
bus_up=false
for _ in $(seq 600); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1; then
        bus_up=true
        break
    fi
    sleep 0.1
done
$bus_up || { echo "desktop.sh: the accessibility bus did not start" >&2; exit 1; }
openbox >/dev/null 2>&1 &
started+=($!)
# The window manager is ready once it names itself on the root window.
wm_up=false
for _ in $(seq 600); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        wm_up=true
        break
    fi
    sleep 0.1
done
$wm_up || { echo "desktop.sh: openbox did not start" >&2; exit 1; }

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
status=0
"$@" || status=$?
exit "$status"
