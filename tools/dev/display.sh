# SPDX-License-Identifier: MIT
# Sourced by dev.sh. require_display: ends the script with one line saying what to do unless
# DISPLAY or WAYLAND_DISPLAY names a server that is there, or QT_QPA_PLATFORM picks a platform
# that needs none.

wayland_socket_exists() {
    [ -n "${WAYLAND_DISPLAY:-}" ] || return 1
    local socket=$WAYLAND_DISPLAY
    [[ $socket == /* ]] || socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
    [ -S "$socket" ]
}

x11_server_answers() {
    [ -n "${DISPLAY:-}" ] || return 1
    local host=${DISPLAY%:*} number=${DISPLAY##*:}
    number=${number%%.*}
    [[ $number =~ ^[0-9]+$ ]] || return 1
    case $host in
    '' | unix) [ -S "/tmp/.X11-unix/X$number" ] ;;
    *) timeout 2 bash -c "exec 3<>/dev/tcp/$host/$((6000 + number))" 2>/dev/null ;;
    esac
}

require_display() {
    case ${QT_QPA_PLATFORM:-} in
    '' | xcb* | wayland*) ;;
    *) return 0 ;;
    esac
    wayland_socket_exists || x11_server_answers && return 0
    fail "no display: neither DISPLAY (${DISPLAY:-unset}) nor WAYLAND_DISPLAY (${WAYLAND_DISPLAY:-unset}) names a running X11 or Wayland server; run ./dev.sh start in a desktop session, or QT_QPA_PLATFORM=offscreen ./dev.sh start to start it without a screen for a test"
}
