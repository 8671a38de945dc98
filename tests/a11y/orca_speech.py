# SPDX-License-Identifier: MIT
"""orca_speech.py PROGRAM: a screen-reader user's session. Starts Orca, reading its debug record
of everything it would speak as Orca writes it, then the program, works it with keys and the mouse
through XTEST and checks what Orca says. Each step waits for what it should make Orca say, then
for Orca to fall quiet, with deadlines that leave room for a loaded machine. Runs on the desktop of
desktop.sh. Prints every step with what was spoken, so that a run shows what a user hears."""

import os
import shutil
import subprocess
import sys

import pyatspi

from orca_record import SpeechRecord
from running_program import RunningProgram, fail, wait_for, xdotool

# How long a step may take to make Orca say what it should; past it the step has failed.
SAID_WITHIN_SECONDS = 30
# Orca has presented a step once it has said nothing for this long...
QUIET_SECONDS = 1.5
# ... or, when it keeps talking, after this long.
QUIET_WITHIN_SECONDS = 15
# Orca takes a text change for the doing of the last key it has handled when it comes to the
# change. The program gets a key once Orca has answered for it or once Qt has given up waiting
# for the answer (Qt then prints keyEventError), so on a loaded machine, with keys coming faster
# than Orca handles them, the program runs ahead of Orca: Orca then sees a result before the
# Return that made it and does not speak it, or a typed digit after that Return and speaks it as
# the result. That is Orca's reckoning, which no form or order of the program's events changes. A
# user who hears each key echoed before the next keeps Orca in step, and so do the steps: the next
# key waits until Orca has handled all that reached it, its record standing still this long.
KEY_HANDLED_STILL_SECONDS = 1.0


def plain(utterance):
    """An utterance as compared: without the spaces and the full stop Orca may add."""
    return utterance.strip().rstrip(".").strip()


def after_key(said, key):
    """What was said after Orca echoed the key named key (its last echo)."""
    echoes = [i for i, s in enumerate(said) if plain(s).lower() == key]
    return said[echoes[-1] + 1:] if echoes else []


def count(said, text):
    """How many utterances say text, alone or after a word of Orca's ("notification 27")."""
    return sum(1 for s in said if plain(s) == text or plain(s).endswith(" " + text))


def mentions(said, word):
    return sum(s.count(word) for s in said)


class Session:
    """The user's steps, each with what Orca said from its start to the next step's."""

    def __init__(self, record):
        self.record = record
        self.spoken = {}
        self.late = []

    def do(self, name, action, until=None, required=True):
        """Does action, then waits until(said) holds of what Orca says, and for quiet. A step
        that is not required may leave until unmet: its wait ends sooner."""
        mark = self.record.count()
        action()
        within = SAID_WITHIN_SECONDS if required else QUIET_WITHIN_SECONDS
        if until and not self.record.wait_said(mark, until, within) and required:
            self.late.append(name)
        self.record.wait_quiet(QUIET_SECONDS, QUIET_WITHIN_SECONDS)
        self.spoken[name] = self.record.said(mark)

    def keys(self, *names):
        """An action that presses the keys named, one by one, in step with Orca."""
        return lambda: self._in_step([("key", name) for name in names])

    def typed(self, text):
        """An action that types text, a character at a time, in step with Orca."""
        return lambda: self._in_step([("type", character) for character in text])

    def _in_step(self, commands):
        for command in commands:
            mark = self.record.line_count()
            xdotool(*command)
            self.record.wait_still(mark, KEY_HANDLED_STILL_SECONDS, QUIET_WITHIN_SECONDS)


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
    try:
        record = SpeechRecord()
    except OSError as error:
        fail("no pseudo-terminal for Orca's record (%s): the tests need /dev/pts" % error)
    speech = start_speech_dispatcher()
    orca = subprocess.Popen(["orca", "--debug-file=" + record.path], env=alone_environment(),
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    session = Session(record)
    try:
        if not record.wait_said(0, lambda said: orca.poll() is None and "Screen reader on." in said,
                                SAID_WITHIN_SECONDS * 3):
            fail("Orca did not come up (it said %r)" % record.said())
        problem, qt = run(session, sys.argv[1])
    finally:
        stop(orca)
        stop(speech)
        record.close()
        if os.environ.get("CALC_KEEP_SPEECH_RECORD"):
            with open(os.environ["CALC_KEEP_SPEECH_RECORD"], "w") as kept:
                kept.write("\n".join(record.lines()) + "\n")
    check(session, problem, qt)


def program_environment():
    """The program's environment. Qt's bridge to the reader keeps a copy of each key until the
    reader has answered, and never frees one whose window closed meanwhile or that is still
    waiting at exit (QSpiApplicationAdaptor). Only a key listener such as Orca makes those
    copies, and the frame that allocates them has no name to suppress it by, so under the
    sanitizers the program checks no leaks here; the text-query test checks them without Orca."""
    options = os.environ.get("ASAN_OPTIONS")
    if options is None:
        return None
    return dict(os.environ, ASAN_OPTIONS=options + ":detect_leaks=0")


def run(session, program_path):
    """The user's steps; why the session stopped early, if it did, and the program's Qt."""
    program = None

    def start():
        nonlocal program
        program = RunningProgram(program_path, program_environment())

    def focus_on(name):
        button = wait_for("the button " + name,
                          lambda: program.find(pyatspi.ROLE_PUSH_BUTTON, name))
        wait_for("the focus on " + name,
                 lambda: button.getState().contains(pyatspi.STATE_FOCUSED))

    def click_focused(name):
        def action():
            focus_on(name)
            program.click(name)
        return action

    session.do("start", start, until=lambda said: mentions(said, "Visor"))
    qt = tuple(int(n) for n in program.app.get_toolkit_version().split(".")[:2])
    # Orca's "read the title bar" (Orca+keypad Enter in the desktop layout).
    session.do("title bar", session.keys("Insert+KP_Enter"),
               until=lambda said: mentions(said, "Calculadora"))
    session.do("12+3 Enter", lambda: (session.typed("12+3")(), session.keys("Return")()),
               until=lambda said: count(after_key(said, "return"), "15"))
    # = computes 12 + 15 again: the first operand and the operation stay.
    session.do("click =", lambda: program.click("="), until=lambda said: count(said, "27"))
    # Orca's "where am I" (keypad Enter) reads the focused button in full.
    session.do("where am I", session.keys("KP_Enter"), until=lambda said: mentions(said, "Igual"))
    for button, word in (("+", "Somar"), ("C", "Limpar")):
        session.do("click " + button, lambda: program.click(button),
                   until=lambda said: mentions(said, word), required=False)
        session.do("click " + button + " again", click_focused(button),
                   until=lambda said: mentions(said, word))
    # Tab takes the focus back to the display, the only tab stop.
    session.do("Tab", session.keys("Tab"), until=lambda said: mentions(said, "Visor"))
    session.do("1*1 Enter", lambda: (session.typed("1*1")(), session.keys("Return")()),
               until=lambda said: count(after_key(said, "return"), "1"))
    session.do("5/0 Enter", lambda: (session.typed("5/0")(), session.keys("Return")()),
               until=lambda said: any(plain(s).startswith("OK") for s in said))
    session.do("Enter on OK", session.keys("Return"), until=lambda said: count(said, "0"))
    for name in ("Ctrl+Right", "Ctrl+Left"):
        session.do(name, session.keys(name.replace("Ctrl", "ctrl")))
        if not program.answers():
            return "the program stopped answering after %s at the end of the display" % name, qt
    status = program.close()
    return (None if status == 0 else "the program ended with status %d" % status), qt


def check(session, problem, qt):
    spoken = session.spoken
    for name, said in spoken.items():
        print("%s: %s" % (name, " | ".join(said)))
    print("Qt %d.%d" % qt)
    if problem:
        fail(problem)
    failures = []

    def expect(condition, message):
        if not condition:
            failures.append(message)

    expect(mentions(spoken["title bar"], "Calculadora"),
           "the title-bar command did not say Calculadora")
    expect(count(after_key(spoken["12+3 Enter"], "return"), "15") == 1,
           "the result 15 of 12+3 Enter was not spoken once")
    expect(count(spoken["click ="], "27") == 1, "the result 27 of a click on = was not spoken once")
    if qt >= (6, 8):
        everything = [s for said in spoken.values() for s in said]
        expect(not mentions(everything, "notification"),
               "a result or acknowledgement was spoken with the word notification")
    expect(mentions(spoken["where am I"], "Igual"), "the = button was not described as Igual")
    for button, word in (("+", "Somar"), ("C", "Limpar")):
        # Orca names the button that the click focused (Orca 43 now and then misses it, when it
        # sees the press after the focus moved), so the click itself does not say it again.
        expect(mentions(spoken["click " + button], word) <= 1,
               "the click that put the focus on %s said %s more than once" % (button, word))
        expect(mentions(spoken["click " + button + " again"], word) == 1,
               "a click on %s with the focus on it was not acknowledged with %s once"
               % (button, word))
    expect(count(after_key(spoken["1*1 Enter"], "return"), "1") == 1,
           "the result 1 of 1*1 Enter, the text already shown, was not spoken once")
    message = "Floating point division by zero."
    times = mentions(spoken["5/0 Enter"], message)
    expect(times == 1, "the division-by-zero message was spoken %d times, not once" % times)
    expect(count(spoken["Enter on OK"], "0"),
           "the display's text 0 was not spoken on the way back from the error box")
    if session.late:
        print("Orca did not say what these steps should make it say within %d s: %s"
              % (SAID_WITHIN_SECONDS, ", ".join(session.late)))
    if failures:
        fail("; ".join(failures))


if __name__ == "__main__":
    main()
