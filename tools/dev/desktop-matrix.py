#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Starts calculadora on an Xvfb of its own under each window manager asked for and prints one
table of what a user sees there: how far the frames of the window and of the error box are from
the work area's centre (the frame by _NET_FRAME_EXTENTS, or else the window manager's window
around the client, found in the X tree), what three maximise requests in a row, three
double-clicks on the title bar and a full-screen request leave of the window ("kept": its size
and place), and the exit status after a close."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display, protocol
from Xlib.ext import xtest

# name: (command, files written into the private HOME before it starts)
KWIN_WITHOUT_BREEZE = (
    ".config/kwinrc",
    "[org.kde.kdecoration2]\nlibrary=org.kde.kwin.aurorae\n"
    "theme=kwin4_decoration_qml_plastik\n",
)
WINDOW_MANAGERS = {
    "none": ([], []),
    "openbox": (["openbox"], []),
    "xfwm4": (["xfwm4", "--compositor=off"], []),
    "xfwm4-compositing": (["xfwm4", "--compositor=on"], []),
    "fvwm3": (["fvwm3"], []),
    "icewm": (["icewm"], []),
    # Its stock configuration, where i3 finds it first, so that it starts no configuration wizard.
    "i3": (["i3"], [(".config/i3/config", lambda: open("/etc/i3/config").read())]),
    "metacity": (["metacity"], []),
    "mutter": (["mutter", "--x11"], []),
    "kwin_x11": (["kwin_x11"], []),
    "kwin_x11-no-breeze": (["kwin_x11"], [KWIN_WITHOUT_BREEZE]),
    "fluxbox": (["fluxbox"], []),
}
SETTLE = 1.5  # seconds a window manager gets to act on a request


class Session:
    def __init__(self, home):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            self.name = ":" + pipe.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.name, HOME=home, QT_QPA_PLATFORM="xcb",
                        LC_ALL="C.UTF-8", XDG_CONFIG_HOME=os.path.join(home, ".config"))
        self.env.pop("WAYLAND_DISPLAY", None)
        self.d = display.Display(self.name)
        self.root = self.d.screen().root
        self.processes = []

    def atom(self, name):
        return self.d.intern_atom(name)

    def start(self, command, **options):
        process = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def wait(self, condition, timeout=15.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                result = condition()
            except Exception:
                result = None
            if result:
                return result
            time.sleep(0.05)
        return None

    def wm_ready(self):
        owner = self.d.get_selection_owner(self.atom("WM_S0"))
        check = self.root.get_full_property(self.atom("_NET_SUPPORTING_WM_CHECK"), X.AnyPropertyType)
        return owner != X.NONE or check is not None

    def clients(self, node=None):
        """Windows with WM_STATE (under a window manager) or mapped top-levels (without one)."""
        top = node is None
        node = node or self.root
        found = []
        for child in node.query_tree().children:
            try:
                attributes = child.get_attributes()
                if attributes.map_state != X.IsViewable:
                    continue
                if child.get_full_property(self.atom("WM_STATE"), X.AnyPropertyType):
                    found.append(child)
                else:
                    inside = self.clients(child)
                    lone = top and not inside and not attributes.override_redirect
                    found += [child] if lone else inside
            except Exception:
                pass
        return found

    def titled(self, title, exclude=()):
        for window in self.clients():
            name = window.get_full_property(self.atom("_NET_WM_NAME"), X.AnyPropertyType)
            if name and name.value.decode() == title and window.id not in exclude:
                return window
        return None

    def geometry(self, window):
        g = window.get_geometry()
        at = window.translate_coords(self.root, 0, 0)
        return (-at.x, -at.y, g.width, g.height)

    def frame(self, window):
        """The frame around window as a user sees it: grown by _NET_FRAME_EXTENTS where the
        window manager sets them, or else the window manager's window that holds it."""
        extents = window.get_full_property(self.atom("_NET_FRAME_EXTENTS"), X.AnyPropertyType)
        if extents and len(extents.value) == 4:
            left, right, top, bottom = extents.value
            x, y, w, h = self.geometry(window)
            return (x - left, y - top, w + left + right, h + top + bottom)
        top = window
        while True:
            parent = top.query_tree().parent
            if parent.id == self.root.id:
                break
            top = parent
        return self.geometry(top)

    def offset(self, rect):
        """How far rect's centre is from the centre of the work area (the screen without the
        panels and docks that the window manager keeps free)."""
        screen = self.d.screen()
        area = self.root.get_full_property(self.atom("_NET_WORKAREA"), X.AnyPropertyType)
        ax, ay, aw, ah = (area.value[:4] if area and len(area.value) >= 4
                          else (0, 0, screen.width_in_pixels, screen.height_in_pixels))
        x, y, w, h = rect
        return ((2 * (x - ax) + w - aw) / 2, (2 * (y - ay) + h - ah) / 2)

    def states(self, window):
        value = window.get_full_property(self.atom("_NET_WM_STATE"), X.AnyPropertyType)
        return [self.d.get_atom_name(a) for a in (value.value if value else [])]

    def send_state(self, window, action, first, second=None):
        data = [action, self.atom(first), self.atom(second) if second else 0, 2, 0]
        event = protocol.event.ClientMessage(window=window, client_type=self.atom("_NET_WM_STATE"),
                                             data=(32, data))
        self.root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.d.sync()

    def key(self, name):
        code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
        shift = self.d.keysym_to_keycode(XK.XK_Shift_L)
        shifted = name in ("slash",) and self.d.keycode_to_keysym(code, 0) != XK.string_to_keysym(name)
        if shifted:
            xtest.fake_input(self.d, X.KeyPress, shift)
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        if shifted:
            xtest.fake_input(self.d, X.KeyRelease, shift)
        self.d.sync()
        time.sleep(0.05)

    def double_click(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        for _ in range(2):
            xtest.fake_input(self.d, X.ButtonPress, 1)
            xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.sync()

    def close(self, window):
        event = protocol.event.ClientMessage(
            window=window, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        self.d.sync()

    def end(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
        self.xvfb.terminate()
        self.xvfb.wait()


def written(offset):
    return "%g,%g" % offset


def after(session, window, before):
    """What a request left of the window: "kept", or its size, place and maximised states."""
    time.sleep(SETTLE)
    now = session.geometry(window)
    states = [s[len("_NET_WM_STATE_"):] for s in session.states(window)
              if "MAXIMIZED" in s or "FULLSCREEN" in s]
    if now == before and not states:
        return "kept"
    text = "%dx%d@%d,%d" % (now[2], now[3], now[0], now[1])
    return text + ("+" + "+".join(s.lower() for s in states) if states else "")


def measure(program, name):
    command, files = WINDOW_MANAGERS[name]
    home = tempfile.mkdtemp(prefix="calc-desktop-")
    for path, text in files:
        os.makedirs(os.path.dirname(os.path.join(home, path)), exist_ok=True)
        with open(os.path.join(home, path), "w") as out:
            out.write(text() if callable(text) else text)
    session = Session(home)
    row = {"window manager": name}
    try:
        if command:
            if not shutil.which(command[0]):
                row["window"] = "not installed"
                return row
            session.start(command)
            if not session.wait(session.wm_ready):
                row["window"] = "did not come up"
                return row
        calculator = session.start([program])
        window = session.wait(lambda: session.titled("Calculadora"))
        if not window:
            row["window"] = "no window"
            return row
        time.sleep(SETTLE)
        row["window"] = written(session.offset(session.frame(window)))

        window.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)
        session.d.sync()
        for key in ("5", "slash", "0", "Return"):
            session.key(key)
        box = session.wait(lambda: session.titled("Calculadora", exclude=(window.id,)))
        if box:
            time.sleep(SETTLE)
            row["error box"] = written(session.offset(session.frame(box)))
            box.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)
            session.d.sync()
            session.key("Return")
            session.wait(lambda: not session.titled("Calculadora", exclude=(window.id,)))
        else:
            row["error box"] = "none"

        before = session.geometry(window)
        results = []
        for _ in range(3):
            session.send_state(window, 2, "_NET_WM_STATE_MAXIMIZED_VERT",
                               "_NET_WM_STATE_MAXIMIZED_HORZ")
            results.append(after(session, window, before))
        row["maximise x3"] = " ".join(results)

        if command:
            results = []
            for _ in range(3):
                frame = session.frame(window)
                client = session.geometry(window)
                title_y = (frame[1] + client[1]) // 2
                if client[1] - frame[1] < 4:
                    results.append("no title")
                    break
                session.double_click(frame[0] + frame[2] // 2, title_y)
                results.append(after(session, window, before))
            row["title double-click x3"] = " ".join(results)

        session.send_state(window, 1, "_NET_WM_STATE_FULLSCREEN")
        row["full screen"] = after(session, window, before)

        session.close(window)
        try:
            row["exit"] = str(calculator.wait(10))
        except subprocess.TimeoutExpired:
            row["exit"] = "still running"
        return row
    finally:
        session.end()
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("program")
    parser.add_argument("window_managers", nargs="*", default=list(WINDOW_MANAGERS))
    arguments = parser.parse_args()
    columns = ["window manager", "window", "error box", "maximise x3", "title double-click x3",
               "full screen", "exit"]
    print("| " + " | ".join(columns) + " |")
    print("|" + "---|" * len(columns))
    failed = False
    for name in arguments.window_managers:
        if name not in WINDOW_MANAGERS:
            sys.exit("unknown window manager %s; known: %s" % (name, " ".join(WINDOW_MANAGERS)))
        row = measure(arguments.program, name)
        print("| " + " | ".join(row.get(column, "") for column in columns) + " |", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
