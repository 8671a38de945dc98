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


def ask(program, what, text, query, *args):
    asked = "%s%r on %s" % (query, args, what)
    try:
        answer = getattr(text, query)(*args)
    except Exception as error:
        answer = "no answer: %s" % error
    if not program.answers():
        fail("the program stopped answering after " + asked + ": " + str(answer))


def sweep(program, accessible, what):
    """Every query at every offset from -2 (the caret) to one past the end (-1 is the end)."""
    text = accessible.queryText()
    length = text.characterCount
    for offset in range(-2, length + 2):
        for query in QUERIES:
            for boundary in BOUNDARIES.values():
                ask(program, what, text, query, offset, boundary)
        ask(program, what, text, "getAttributeRun", offset, True)
        ask(program, what, text, "getAttributes", offset)
    print("%s: %d characters, every query answered" % (what, length))


def expect(text, query, expected, *args):
    answer = tuple(getattr(text, query)(*args))
    if answer != expected:
        fail("%s%r gave %r, not %r" % (query, args, answer, expected))


def run_of(text, offset):
    """The range of the attribute run at offset."""
    return tuple(text.getAttributeRun(offset, True)[1:])


def expect_the_ends(text, shown):
    """The answers at the end of the number shown (offset -1 and the length), where the caret
    stands after typing: the display's attributes are one run, the whole text, there as at the
    start."""
    end = len(shown)
    whole = (0, end)
    for offset in (-1, end, text.caretOffset, 0):
        if run_of(text, offset) != whole:
            fail("the attribute run at %d of %r is %r, not %r"
                 % (offset, shown, run_of(text, offset), whole))
    for offset in (-1, end):
        expect(text, "getTextAtOffset", ("", end, end), offset, pyatspi.TEXT_BOUNDARY_CHAR)
        expect(text, "getTextAfterOffset", ("", end, end), offset, pyatspi.TEXT_BOUNDARY_CHAR)
        expect(text, "getTextAtOffset", (shown, 0, end), offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        if shown:
            expect(text, "getTextBeforeOffset", (shown[-1], end - 1, end), offset,
                   pyatspi.TEXT_BOUNDARY_CHAR)
            # A number with its separator is one word.
            expect(text, "getTextAtOffset", (shown, 0, end), offset, pyatspi.TEXT_BOUNDARY_WORD_START)
        else:
            expect(text, "getTextBeforeOffset", ("", 0, 0), offset, pyatspi.TEXT_BOUNDARY_CHAR)
    if text.getText(0, -1) != shown:
        fail("getText(0, -1) gave %r, not %r" % (text.getText(0, -1), shown))


def main():
    program = RunningProgram(sys.argv[1])
    xdotool("type", "--delay", "50", "12,5")
    wait_for("the typed number", lambda: program.display.queryText().getText(0, -1) == "12,5")
    sweep(program, program.display, "the display")
    text = program.display.queryText()
    expect(text, "getTextAtOffset", ("12,5", 0, 4), -2, pyatspi.TEXT_BOUNDARY_WORD_START)
    expect_the_ends(text, "12,5")

    # The same while the user types: every answer comes from the text of the moment.
    typing = subprocess.Popen(["xdotool", "type", "--delay", "20", "1234567890,1234567890"])
    sweep(program, program.display, "the display while it changes")
    typing.wait()

    xdotool("key", "Escape")
    wait_for("the cleared display", lambda: program.display.queryText().characterCount == 0)
    sweep(program, program.display, "the empty display")
    expect_the_ends(program.display.queryText(), "")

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
