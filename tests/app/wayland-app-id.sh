#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# wayland-app-id.sh PROGRAM DESKTOP_ENTRY: on a headless sway, PROGRAM's window must carry the
# desktop entry's name as its app_id (a Wayland desktop finds the entry's icon and name by it),
# and a close request must end PROGRAM with status 0. Run it inside private-session.sh.
set -euo pipefail

program=$1
expected=$(basename "$2" .desktop)

# sway will not run as root: it runs as nobody, in a runtime folder of its own.
runtime=$(mktemp -d "${TMPDIR:-/tmp}/calc-sway.XXXXXX")
sway_pid=
program_pid=
cleanup() {
    for pid in $program_pid $sway_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$runtime"
}
trap cleanup EXIT
chmod 700 "$runtime"
printf 'output HEADLESS-1 resolution 1280x1024 position 0,0\nxwayland disable\n' \
    >"$runtime/config"
as_root() { [ "$(id -u)" -eq 0 ]; }
if as_root; then
    chown -R nobody "$runtime"
    run_sway=(setpriv --reuid=65534 --regid=65534 --clear-groups sway)
else
    run_sway=(sway)
fi
HOME=$runtime XDG_RUNTIME_DIR=$runtime WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman "${run_sway[@]}" -c "$runtime/config" >"$runtime/sway.log" 2>&1 &
sway_pid=$!

# Waits up to about ten seconds for a command to succeed.
wait_for() {
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
socket_named() { compgen -G "$runtime/$1" >/dev/null; }
wait_for socket_named 'wayland-[0-9]' || { cat "$runtime/sway.log" >&2; exit 1; }
wait_for socket_named 'sway-ipc.*.sock' || { cat "$runtime/sway.log" >&2; exit 1; }
display=$(compgen -G "$runtime/wayland-[0-9]" | head -n 1)
export SWAYSOCK=$(compgen -G "$runtime/sway-ipc.*.sock" | head -n 1)

# The program keeps the session's runtime folder and finds the compositor by the socket's path.
WAYLAND_DISPLAY=$display QT_QPA_PLATFORM=wayland "$program" &
program_pid=$!

# The app_id of the program's toplevel, once it has one.
app_id() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from nodes(child)
for node in nodes(json.load(sys.stdin)):
    if node.get("pid") == int(sys.argv[1]) and node.get("app_id"):
        print(node["app_id"])
        break
' "$program_pid"
}
has_app_id() { [ -n "$(app_id)" ]; }
wait_for has_app_id || { echo "no window of the program on sway" >&2; exit 1; }
actual=$(app_id)
if [ "$actual" != "$expected" ]; then
    echo "app_id is \"$actual\", the desktop entry is \"$expected\"" >&2
    exit 1
fi

swaymsg "[pid=$program_pid] kill" >/dev/null
status=0
wait "$program_pid" || status=$?
program_pid=
if [ "$status" -ne 0 ]; then
    echo "closed by the compositor, the program ended with status $status" >&2
    exit 1
fi
