# SPDX-License-Identifier: MIT
"""orca_speech.py PROGRAM: a screen-reader user's session. Starts Orca, with its debug file as the
record of everything it would speak, then the program, works it with keys and the mouse through
XTEST and checks what Orca says. Runs on the desktop of desktop.sh. Prints every step with what was
spoken, so that a run shows what a user hears."""

import datetime
import os
import re
import shutil
import subprocess
import sys
import time

from running_program import RunningProgram, fail, wait_for, xdotool

# Orca's lines are "TIME - SPEECH OUTPUT: 'TEXT'VOICE", VOICE one or a list of dictionaries.
SPOKEN = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d+) - SPEECH OUTPUT: '(.*)' ?\[?\{[^{}]*\}\]?$")
# Time for Orca to present what a step caused; a shorter one only moves words to the next step.
SETTLE_SECONDS = 2.5


def parse_record(path):
    """Every utterance in Orca's debug file, with the time of day it was said."""
    said = []
    with open(path, encoding="utf-8", errors="replace") as record:
        for line in record:
            m = SPOKEN.match(line.rstrip("\n"))
            if m:
                h, mi, sec, micro = (int(g) for g in m.groups()[:4])
                said.append((datetime.timedelta(hours=h, minutes=mi, seconds=sec,
                                                microseconds=micro), m.group(5)))
    return said


class Steps:
    """The user's steps, each with what Orca said from its start to the next step's. Orca
    writes its debug file through a buffer, so the words are sorted into steps by their time
    once Orca has ended."""

    def __init__(self):
        self.starts = []

    def do(self, name, action):
        now = datetime.datetime.now()
        self.starts.append((name, now - now.replace(hour=0, minute=0, second=0, microsecond=0)))
        action()
        time.sleep(SETTLE_SECONDS)

    def spoken(self, record_path):
        said = parse_record(record_path)
        steps = {}
        for i, (name, start) in enumerate(self.starts):
            end = self.starts[i + 1][1] if i + 1 < len(self.starts) else None
            steps[name] = [text for at, text in said if at >= start and (end is None or at < end)]
        return steps


def keys(*names):
    return lambda: xdotool("key", "--delay", "150", *names)


def typed(text):
    return lambda: xdotool("type", "--delay", "150", text)


# Speech Dispatcher as Orca finds it on a desktop, speaking through its dummy module into a sound
# device that drops everything; it reads this from the session's own HOME.
SPEECHD_CONF = """AudioOutputMethod "alsa"
AddModule "dummy" "sd_dummy" "dummy.conf"
DefaultModule dummy
"""
SILENT_SOUND = "pcm.!default { type null }\nctl.!default { type hw card 0 }\n"


# Orca refuses to start while any other Orca of the same user runs on the machine, a user's own
# or another test's, which it looks for with pgrep: it is given a pgrep that finds none.
def alone_environment():
    folder = os.path.join(os.environ["XDG_RUNTIME_DIR"], "orca-alone")
    os.makedirs(folder, exist_ok=True)
    pgrep = os.path.join(folder, "pgrep")
    with open(pgrep, "w") as f:
        f.write("#!/bin/sh\nexit 1\n")
    os.chmod(pgrep, 0o755)
    return dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"])


def start_speech_dispatcher():
    home = os.environ["HOME"]
    os.makedirs(os.path.join(home, ".config", "speech-dispatcher"), exist_ok=True)
    with open(os.path.join(home, ".config", "speech-dispatcher", "speechd.conf"), "w") as f:
        f.write(SPEECHD_CONF)
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write(SILENT_SOUND)
    server = subprocess.Popen(["speech-dispatcher", "--run-single", "--timeout", "0"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
    wait_for("Speech Dispatcher", lambda: os.path.exists(socket))
    return server


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def main():
    missing = [p for p in ("orca", "speech-dispatcher") if shutil.which(p) is None]
    if missing:
        print("SKIP: %s not installed; ./dev.sh install-deps installs it" % " and ".join(missing))
        sys.exit(77)
    record_path = os.path.join(os.environ["XDG_RUNTIME_DIR"], "orca-debug.txt")
    speech = start_speech_dispatcher()
    orca = subprocess.Popen(["orca", "--debug-file=" + record_path], env=alone_environment(),
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    steps = Steps()
    try:
        wait_for("Orca", lambda: orca.poll() is None and os.path.exists(record_path)
                 and "Screen reader on." in open(record_path, errors="replace").read(),
                 tries=900)
        problem = session(steps, sys.argv[1])
    finally:
        stop(orca)
        stop(speech)
        if os.environ.get("CALC_KEEP_SPEECH_RECORD"):
            shutil.copy(record_path, os.environ["CALC_KEEP_SPEECH_RECORD"])
    check(steps.spoken(record_path), problem)


def session(steps, program_path):
    """The user's steps; the program's exit status, or why the session stopped early."""
    program = None

    def start():
        nonlocal program
        program = RunningProgram(program_path)

    steps.do("start", start)
    steps.do("12+3 Enter", lambda: (typed("12+3")(), keys("Return")()))
    steps.do("click =", lambda: program.click("="))
    # Orca's "where am I" (keypad Enter) reads the focused button in full.
    steps.do("where am I", keys("KP_Enter"))
    # Tab takes the focus back to the display, the only tab stop.
    steps.do("Tab", keys("Tab"))
    steps.do("5/0 Enter", lambda: (typed("5/0")(), keys("Return")()))
    steps.do("Enter on OK", keys("Return"))
    for name in ("Ctrl+Right", "Ctrl+Left"):
        steps.do(name, keys(name.replace("Ctrl", "ctrl")))
        if not program.answers():
            return "the program stopped answering after %s at the end of the display" % name
    status = program.close()
    return None if status == 0 else "the program ended with status %d" % status


def check(spoken, problem):
    for name, said in spoken.items():
        print("%s: %s" % (name, " | ".join(said)))
    if problem:
        fail(problem)
    if not any("15" in s for s in spoken["12+3 Enter"]):
        fail("the result 15 of 12+3 Enter was not spoken")
    # = computes 12 + 15 again: the first operand and the operation stay.
    if not any("27" in s for s in spoken["click ="]):
        fail("the result 27 of a click on = was not spoken")
    if not any("Igual" in s for s in spoken["where am I"]):
        fail("the = button was not described as Igual")
    message = "Floating point division by zero."
    count = sum(s.count(message) for s in spoken["5/0 Enter"])
    if count != 1:
        fail("the division-by-zero message was spoken %d times, not once" % count)
    if not any(s.rstrip(".") == "0" for s in spoken["Enter on OK"]):
        fail("the display's text 0 was not spoken on the way back from the error box")


if __name__ == "__main__":
    main()
