# SPDX-License-Identifier: MIT
"""The real program on the desktop that desktop.sh made, seen through the accessibility bus."""

import atexit
import subprocess
import sys
import time

import pyatspi

# A query that takes longer than this has hung: a healthy program answers in milliseconds.
QUERY_TIMEOUT_MS = 3000


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, condition, timeout=60, pause=0.1):
    """Polls condition until it gives something true, and fails naming what did not come within
    timeout seconds: long enough for a loaded machine, where a start takes many times its usual
    second."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            fail(what + " did not come within %d s" % timeout)
        time.sleep(pause)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


class RunningProgram:
    def __init__(self, program, env=None):
        pyatspi.setTimeout(QUERY_TIMEOUT_MS, QUERY_TIMEOUT_MS)
        self.process = subprocess.Popen([program], env=env)
        # A program that hung must not outlive the test.
        atexit.register(self.process.kill)
        self.app = wait_for("the program on the accessibility bus", self._find_app)
        self.window_id = wait_for("the window", self._find_window)
        self.display = wait_for(
            "the display",
            lambda: pyatspi.findDescendant(self.app, lambda o: o.getRole() == pyatspi.ROLE_TEXT))
        wait_for("the focus in the display",
                 lambda: self.display.getState().contains(pyatspi.STATE_FOCUSED))

    def _find_app(self):
        if self.process.poll() is not None:
            fail("the program ended with status %d at start" % self.process.returncode)
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def _find_window(self):
        found = subprocess.run(["xdotool", "search", "--pid", str(self.process.pid),
                                "--name", "Calculadora"], capture_output=True, text=True)
        ids = found.stdout.split()
        return ids[0] if ids else None

    def answers(self):
        """Whether the program still handles requests: a frozen one lets this query time out."""
        if self.process.poll() is not None:
            return False
        try:
            self.display.queryText().getText(0, -1)
            return True
        except Exception:
            return False

    def find(self, role, name=None):
        return pyatspi.findDescendant(
            self.app, lambda o: o.getRole() == role and (name is None or o.name == name))

    def click(self, button_name):
        """Clicks the button of that name with the mouse, where the screen shows it."""
        button = wait_for("the button " + button_name,
                          lambda: self.find(pyatspi.ROLE_PUSH_BUTTON, button_name))
        box = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                "click", "1")

    def close(self):
        """Closes the window as a user does (Alt+F4 to the window manager); the exit status."""
        xdotool("key", "alt+F4")
        try:
            return self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            fail("the program did not end after Alt+F4")
