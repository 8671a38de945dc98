# SPDX-License-Identifier: MIT
"""Orca's debug record, read while Orca writes it: every utterance Orca would speak, in order.

Orca writes the record a line at a time only to a terminal (to a file it writes through a buffer
until it ends), so it is given the far end of a pseudo-terminal and a thread reads this end as the
lines come. Every release writes an utterance as a line "TIME - SPEECH OUTPUT: 'TEXT'" followed by
its voice: nothing, a dictionary, a list of them, or (Orca 48 and later) dictionaries nested in
dictionaries, which Orca 51 continues over the following lines, indented."""

import os
import re
import threading
import time
import tty

UTTERANCE = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*)$")
# The text ends at the first quote that the voice, or the end of the line, follows.
TEXT_BEFORE_VOICE = re.compile(r"^(.*?)'\s*(?:[\[{].*)?$")


def utterance(line):
    """The text of the utterance that line starts, or None when it starts none."""
    start = UTTERANCE.match(line)
    if not start:
        return None
    text = TEXT_BEFORE_VOICE.match(start.group(1))
    return text.group(1) if text else start.group(1)


class SpeechRecord:
    def __init__(self):
        self._reading, writing = os.openpty()
        tty.setraw(writing)  # lines as Orca writes them, without carriage returns
        self.path = os.ttyname(writing)
        self._writing = writing  # open until the end, so that Orca's close hangs nothing up
        self._lines = []
        self._last_line_at = 0.0
        self._said = []
        self._changed = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._reading, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *lines, pending = pending.split(b"\n")
            with self._changed:
                for raw in lines:
                    line = raw.decode("utf-8", errors="replace").rstrip("\r")
                    self._lines.append(line)
                    self._last_line_at = time.monotonic()
                    text = utterance(line)
                    if text is not None:
                        self._said.append((time.monotonic(), text))
                self._changed.notify_all()

    def close(self):
        os.close(self._writing)

    def lines(self):
        with self._changed:
            return list(self._lines)

    def line_count(self):
        """How many lines so far: a mark for wait_still."""
        with self._changed:
            return len(self._lines)

    def count(self):
        """How many utterances so far: a mark to read from."""
        with self._changed:
            return len(self._said)

    def said(self, since=0, until=None):
        with self._changed:
            return [text for _, text in self._said[since:until]]

    def wait(self, condition, timeout):
        """Waits until condition(lines) is true; whether it came before the timeout."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while not condition(self._lines):
                left = deadline - time.monotonic()
                if left <= 0:
                    return False
                self._changed.wait(left)
            return True

    def wait_said(self, since, condition, timeout):
        """Waits until condition holds of the utterances from the mark since on."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while not condition([text for _, text in self._said[since:]]):
                left = deadline - time.monotonic()
                if left <= 0:
                    return False
                self._changed.wait(left)
            return True

    def wait_quiet(self, quiet, timeout):
        """Waits until Orca has said nothing for quiet seconds, at most timeout seconds."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                now = time.monotonic()
                last = self._said[-1][0] if self._said else 0
                if now - last >= quiet or now >= deadline:
                    return
                self._changed.wait(min(quiet - (now - last), deadline - now))

    def wait_still(self, since, still, timeout):
        """Waits until Orca has written a line past the mark since and then nothing for still
        seconds, at most timeout seconds: Orca has then handled all that had reached it."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                now = time.monotonic()
                grown = len(self._lines) > since
                if (grown and now - self._last_line_at >= still) or now >= deadline:
                    return
                wait = still - (now - self._last_line_at) if grown else deadline - now
                self._changed.wait(min(wait, deadline - now))
