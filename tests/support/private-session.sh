#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# private-session.sh COMMAND [ARG ...]: runs COMMAND in a session of its own, as every test that
# starts the program or a server does. It gets a fresh HOME and XDG_RUNTIME_DIR (mode 700) and a
# private D-Bus session bus that ends with it, so that nothing the command starts can reach or
# autolaunch a bus of the machine's, and nothing it writes outlives it. CALC_PRIVATE_SESSION
# names the session's folder to the command. The exit status is the command's.
set -euo pipefail

session=$(mktemp -d "${TMPDIR:-/tmp}/calc-session.XXXXXX")

# Services that the bus started on demand (a window manager's settings daemon, the
# accessibility registry) may outlive it for a moment and still write under HOME; each carries
# this session's folder in its environment, which nothing outside the session does.
session_processes() {
    local pid
    for pid in $(grep -lzxsF "CALC_PRIVATE_SESSION=$session" /proc/[0-9]*/environ | cut -d/ -f3); do
        # Not this script, nor the shell or the commands that look.
        if [ "$pid" != $$ ] && [ "$pid" != "$BASHPID" ] && [ -e "/proc/$pid" ]; then
            echo "$pid"
        fi
    done
}
end_session() {
    local left
    for _ in $(seq 50); do
        left=$(session_processes)
        [ -z "$left" ] && break
        # shellcheck disable=SC2086
        kill $left 2>/dev/null || true
        sleep 0.1
    done
    rm -rf "$session"
}
trap end_session EXIT
mkdir -m 700 "$session/home" "$session/runtime"

export HOME=$session/home XDG_RUNTIME_DIR=$session/runtime CALC_PRIVATE_SESSION=$session
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME DBUS_SESSION_BUS_ADDRESS \
    AT_SPI_BUS_ADDRESS SESSION_MANAGER

# The bus daemon warns on every start where it may not raise its file limit (as root in a
# container), and tests read what the command writes: the daemon's output is dropped, and the
# command gets the caller's standard error back through descriptor 3.
status=0
dbus-run-session -- sh -c 'exec "$@" 2>&3 3>&-' sh "$@" 3>&2 2>/dev/null || status=$?
exit "$status"
