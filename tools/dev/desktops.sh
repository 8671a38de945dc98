# SPDX-License-Identifier: MIT
# Sourced by dev.sh: ./dev.sh desktops [WINDOW MANAGER...] installs the window managers the
# calculator is checked under on demand, builds build/release and prints one table of what a
# user sees under each (tools/dev/desktop-matrix.py): the frame offsets of the window and the
# error box, three maximise requests, three title double-clicks, a full-screen request and the
# exit status. Without arguments, every window manager it knows.

# The window managers beyond those of the suite, and the X client library the table is made with.
desktop_packages=(
    python3-xlib xvfb dbus-daemon
    openbox xfwm4 fvwm3 icewm i3-wm metacity mutter kwin-x11 breeze fluxbox
)

cmd_desktops() {
    install_packages "${start_packages[@]}" "${desktop_packages[@]}"
    configure release
    build release --target calculadora
    dbus-run-session -- /usr/bin/python3 tools/dev/desktop-matrix.py \
        build/release/app/calculadora "$@"
}
