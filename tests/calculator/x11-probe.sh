# SPDX-License-Identifier: MIT
# Sourced by the X11 key tests: a private Xvfb, the calculator window of the probe on it, and the
# probe's report of the calculator's state.
#   start_display [XVFB OPTION ...]   starts Xvfb and points DISPLAY at it (Qt's xcb platform)
#   start_probe PROBE                 starts PROBE and waits until its window is ready
#   expect_report EXPECTED            reads the probe's report (F12 asks for it) and compares

work=$(mktemp -d)
xvfb_pid=
probe_pid=
cleanup() {
    [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail_with_log() {
    echo "$1" >&2
    cat "$2" >&2
    exit 1
}

# Xvfb picks a free display number itself and writes it to the descriptor given.
start_display() {
    mkfifo "$work/display"
    exec {display_fd}<>"$work/display"
    Xvfb -displayfd "$display_fd" "$@" -nolisten tcp -screen 0 1024x768x24 >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    read -r -t 60 -u "$display_fd" number || fail_with_log "Xvfb did not start" "$work/xvfb.log"
    export DISPLAY=:$number
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
}

start_probe() {
    mkfifo "$work/out"
    "$1" >"$work/out" 2>"$work/probe.log" &
    probe_pid=$!
    exec {out_fd}<"$work/out"
    read -r -t 60 -u "$out_fd" line || fail_with_log "the window did not come up" "$work/probe.log"
    [ "$line" = ready ] || { echo "unexpected: $line" >&2; exit 1; }
}

expect_report() {
    read -r -t 60 -u "$out_fd" line || fail_with_log "no report" "$work/probe.log"
    if [ "$line" != "$1" ]; then
        echo "expected: $1" >&2
        echo "actual:   $line" >&2
        exit 1
    fi
    wait "$probe_pid"
    probe_pid=
}
