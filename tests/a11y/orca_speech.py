# SPDX-License-Identifier: MIT
"""What Orca says, read from its log (run_orca.sh has it write every utterance there).

Orca logs each utterance as a line `HH:MM:SS.micro - SPEECH OUTPUT: 'TEXT'...`; key echo is
logged the same way, with the key's name and a space. Every wait polls; nothing sleeps blind.
"""

import os
import re
import time

import a11y_session as s

LINE = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'\s*(?:\{[^{}]*\})?\s*$")
# Orca's own messages when it starts, which belong to no step of a check.
STARTED = "Чтение с экрана включено."
# Utterances arrive within a few tens of ms of each other for one event; once the expected one
# is there, this long a silence closes the step (what comes later lands in the next step's list,
# which then fails).
SETTLE_S = 0.6


class Speech:
    def __init__(self, path=None):
        self.path = path or os.environ["ORCA_LOG"]
        self.seen = 0

    def all(self):
        """Every utterance so far, as (time, text)."""
        with open(self.path, encoding="utf-8", errors="replace") as log:
            return [m.groups() for m in map(LINE.match, log) if m]

    def mark(self):
        """Forgets what was said so far: the next take() starts here."""
        self.seen = len(self.all())

    def take(self, what, until, timeout_s=10):
        """Waits until an utterance since the mark matches the regex `until`, then for SETTLE_S
        of silence; returns what was said since the mark (time, text) and moves the mark."""
        pattern = re.compile(until)

        def arrived():
            said = self.all()[self.seen:]
            return said if any(pattern.fullmatch(text) for _, text in said) else None

        try:
            s.poll(what, timeout_s, arrived)
        except s.CheckFailed:
            s.fail(f"{what}: Orca said {[text for _, text in self.all()[self.seen:]]}, nothing like {until!r}")
        count = len(self.all())
        quiet_since = time.monotonic()
        while time.monotonic() - quiet_since < SETTLE_S:
            time.sleep(0.05)
            now = len(self.all())
            if now != count:
                count, quiet_since = now, time.monotonic()
        said = self.all()[self.seen:]
        self.seen += len(said)
        return said

    def started(self, timeout_s=30):
        self.seen = 0
        self.take("Orca to start", re.escape(STARTED), timeout_s)


def texts(said):
    return [text for _, text in said]


def expect(step, said, wanted):
    """Fails unless the utterances (key echo and all) are exactly the regexes of `wanted`."""
    heard = texts(said)
    print(f"{step}: " + " | ".join(f"{t} {text}" for t, text in said))
    if len(heard) != len(wanted) or not all(re.fullmatch(w, h) for w, h in zip(wanted, heard)):
        s.fail(f"{step}: Orca said {heard}, expected {wanted}")
