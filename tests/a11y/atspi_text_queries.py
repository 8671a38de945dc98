# SPDX-License-Identifier: MIT
"""atspi_text_queries.py PROGRAM: asks the display and an open error box every text query a
screen reader can send over AT-SPI, at every offset around their text, and checks after each that
the program still answers. Runs on the desktop of desktop.sh."""

import subprocess
import sys

import pyatspi

from running_program import RunningProgram, fail, wait_for, xdotool

QUERIES = ["getTextAtOffset", "getTextBeforeOffset", "getTextAfterOffset"]
BOUNDARIES = {
    "CHAR": pyatspi.TEXT_BOUNDARY_CHAR,
    "WORD_START": pyatspi.TEXT_BOUNDARY_WORD_START,
    "WORD_END": pyatspi.TEXT_BOUNDARY_WORD_END,
    "SENTENCE_START": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "SENTENCE_END": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "LINE_START": pyatspi.TEXT_BOUNDARY_LINE_START,
    "LINE_END": pyatspi.TEXT_BOUNDARY_LINE_END,
}


def sweep(program, accessible, what):
    """Every query at every offset from -2 (the caret) to one past the end (-1 is the end)."""
    text = accessible.queryText()
    length = text.characterCount
    for query in QUERIES:
        for boundary_name, boundary in BOUNDARIES.items():
            for offset in range(-2, length + 2):
                asked = "%s(%d, %s) on %s" % (query, offset, boundary_name, what)
                try:
                    answer = getattr(text, query)(offset, boundary)
                except Exception as error:
                    answer = "no answer: %s" % error
                if not program.answers():
                    fail("the program stopped answering after " + asked + ": " + str(answer))
    print("%s: %d characters, every query answered" % (what, length))


def expect(text, query, offset, boundary, expected):
    answer = tuple(getattr(text, query)(offset, boundary))
    if answer != expected:
        fail("%s(%d) gave %r, not %r" % (query, offset, answer, expected))


def main():
    program = RunningProgram(sys.argv[1])
    xdotool("type", "--delay", "50", "12,5")
    wait_for("the typed number", lambda: program.display.queryText().getText(0, -1) == "12,5")
    sweep(program, program.display, "the display")
    text = program.display.queryText()
    expect(text, "getTextAtOffset", -2, pyatspi.TEXT_BOUNDARY_WORD_START, ("12,5", 0, 4))
    expect(text, "getTextAtOffset", 4, pyatspi.TEXT_BOUNDARY_LINE_START, ("12,5", 0, 4))
    expect(text, "getTextBeforeOffset", -1, pyatspi.TEXT_BOUNDARY_CHAR, ("5", 3, 4))

    # The same while the user types: every answer comes from the text of the moment.
    typing = subprocess.Popen(["xdotool", "type", "--delay", "20", "1234567890,1234567890"])
    sweep(program, program.display, "the display while it changes")
    typing.wait()

    xdotool("key", "Escape")
    xdotool("type", "--delay", "50", "5/0")
    xdotool("key", "Return")
    alert = wait_for("the error box", lambda: program.find(pyatspi.ROLE_ALERT))
    label = wait_for("its message", lambda: pyatspi.findDescendant(
        alert, lambda o: o.getRole() == pyatspi.ROLE_LABEL and o.name))
    if label.queryText().getText(0, -1) != "Floating point division by zero.":
        fail("the error box reads %r" % label.queryText().getText(0, -1))
    sweep(program, label, "the error box")

    xdotool("key", "Return")
    wait_for("the closed error box", lambda: program.find(pyatspi.ROLE_ALERT) is None)
    try:
        label.queryText().getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_WORD_START)
    except Exception:
        pass  # a closed box may answer nothing; it must not stop the program
    if not program.answers():
        fail("the program stopped answering after a query on the closed error box")
    status = program.close()
    if status != 0:
        fail("the program ended with status %d" % status)


if __name__ == "__main__":
    main()
