#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-display.sh: dev.sh start goes on only when DISPLAY or WAYLAND_DISPLAY names a server that
# is there, or QT_QPA_PLATFORM needs none; otherwise it stops with one line. Runs inside
# tests/support/private-session.sh (its own XDG_RUNTIME_DIR) and starts an Xvfb of its own.
set -euo pipefail
helpers=$(cd "$(dirname "$0")/../../tools/dev" && pwd)
runtime=$XDG_RUNTIME_DIR

mkfifo "$runtime/displayfd"
exec 3<>"$runtime/displayfd"
Xvfb -displayfd 3 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
read -r -t 20 number <&3 || { echo "Xvfb did not start" >&2; exit 1; }
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$runtime/wayland-test"

# outcome ENV...: "goes on", or the line require_display ends with.
outcome() {
    env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" "$@" bash -c '
        fail() { echo "$*"; exit 1; }
        . "$0/display.sh"
        require_display && echo "goes on"' "$helpers"
}

failures=0
expect() {
    local want=$1
    shift
    local got
    got=$(outcome "$@") || true
    if [[ $got != $want* ]]; then
        printf 'with %s:\n  expected: %s...\n  got:      %s\n' "$*" "$want" "$got" >&2
        failures=$((failures + 1))
    fi
}

expect "goes on" DISPLAY=":$number"
expect "goes on" DISPLAY=":$number.0"
expect "goes on" WAYLAND_DISPLAY=wayland-test
expect "goes on" WAYLAND_DISPLAY="$runtime/wayland-test"
expect "goes on" QT_QPA_PLATFORM=offscreen
expect "goes on" WAYLAND_DISPLAY=wayland-gone DISPLAY=":$number"
# Xvfb -displayfd takes the lowest free numbers, which other tests' servers may hold by now:
# a number far above them names no server.
absent=900
while [ -e "/tmp/.X11-unix/X$absent" ] || [ -e "/tmp/.X$absent-lock" ]; do
    absent=$((absent + 1))
done
expect "no display:" DISPLAY=":$absent"
expect "no display:" WAYLAND_DISPLAY=wayland-gone
expect "no display:" DISPLAY=
expect "no display:" QT_QPA_PLATFORM=xcb
expect "no display:" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-gone
[ "$(outcome | wc -l)" -eq 1 ] || { echo "the message is not one line" >&2; failures=$((failures + 1)); }

kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
# The number of a server that has ended names no display, unless another test's server takes the
# number before or while this looks: "goes on" fails only while the number is still free after.
got=$(outcome DISPLAY=":$number") || true
if [[ $got != "no display:"* ]] && [ ! -e "/tmp/.X11-unix/X$number" ]; then
    printf 'with the ended server DISPLAY=:%s:\n  expected: no display:...\n  got:      %s\n' \
        "$number" "$got" >&2
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
