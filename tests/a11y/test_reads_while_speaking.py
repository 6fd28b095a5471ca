# SPDX-License-Identifier: MIT
"""A screen reader keeps working while the clock speaks. Space on say1 starts a phrase of the
shipped clips (a word each, about three seconds in all); meanwhile the window's name, say1's
state and the window's place on screen are read over AT-SPI every 50 ms, each read timed: none
may wait longer than 300 ms. What the phrase holds stays held: the caption does not tick during
it, and a Tab pressed during it moves the focus only once it has ended.

    test_reads_while_speaking.py
"""

import os
import subprocess
import time

import pyatspi

import a11y_session as s

LONGEST_WAIT_S = 0.3
READ_EVERY_S = 0.05
# say1 is enabled again for the tail of the phrase's last clip and from then on: once it has
# stayed so this long, the phrase is over.
OVER_AFTER_S = 1.0
SAY1 = ("push button", '"Сказать"')
AFTER_SAY1 = ("spin button", "Интервал в минутах")


def find(root, wanted):
    for obj in s.walk(root):
        if s.describe(obj) == wanted:
            return obj
    s.fail(f"no {wanted} in the window")


def read(window, say1):
    """One read as a screen reader makes it, from the program (not from the client's cache):
    (seconds it took, window name, whether say1 is enabled)."""
    start = time.monotonic()
    window.clear_cache()
    name = window.name
    say1.clear_cache()
    enabled = s.states(say1).contains(pyatspi.STATE_ENABLED)
    window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return time.monotonic() - start, name, enabled


def check():
    app = s.find_app(int(os.environ["APP_PID"]))
    window = s.open_window(app)
    say1 = find(window, SAY1)
    s.poll("the focus on say1 in the opened window", 5, lambda: True if s.describe(s.focused(app)) == SAY1 else None)
    idle = [read(window, say1)[0] for _ in range(5)]
    print(f"idle reads: longest {max(idle) * 1000:.1f} ms")

    subprocess.run(["xdotool", "key", "space"], check=True)
    pressed = time.monotonic()
    reads = []  # (seconds after the press, wait, name, say1 enabled)
    tab_pressed = None
    focus_during = None
    enabled_since = None
    while True:
        at = time.monotonic() - pressed
        wait, name, enabled = read(window, say1)
        reads.append((at, wait, name, enabled))
        if wait > LONGEST_WAIT_S:
            s.fail(f"a read {at * 1000:.0f} ms after Space waited {wait * 1000:.0f} ms for the program "
                   f"(at most {LONGEST_WAIT_S * 1000:.0f} ms)")
        speaking = [r for r in reads if not r[3]]
        if not enabled and tab_pressed is None and len(speaking) >= 5:
            subprocess.run(["xdotool", "key", "Tab"], check=True)
            tab_pressed = time.monotonic() - pressed
        elif not enabled and tab_pressed is not None and focus_during is None:
            focus_during = s.describe(s.focused(app))
        if enabled and speaking:
            enabled_since = at if enabled_since is None else enabled_since
            if at - enabled_since >= OVER_AFTER_S:
                break
        else:
            enabled_since = None
        if not speaking and at > 10:
            s.fail("say1 was never read disabled within 10 s of Space: no phrase was heard being said")
        time.sleep(max(0.0, READ_EVERY_S - wait))

    speaking = [r for r in reads if not r[3]]
    longest = max(r[1] for r in reads)
    print(f"{len(reads)} reads from Space on, {len(speaking)} while say1 was disabled "
          f"({speaking[0][0] * 1000:.0f}-{speaking[-1][0] * 1000:.0f} ms after Space); "
          f"longest wait {longest * 1000:.1f} ms")
    if len(speaking) < 10:
        s.fail(f"only {len(speaking)} reads saw the phrase being said: too few to show the waits")
    captions = sorted({r[2] for r in speaking})
    if len(captions) != 1:
        s.fail(f"the caption ticked while the clock spoke: {captions}")
    if tab_pressed is None or focus_during is None:
        s.fail("the phrase ended before a Tab pressed during it could be looked at")
    print(f"Tab pressed {tab_pressed * 1000:.0f} ms after Space; focus during the phrase: {focus_during}")
    if focus_during != SAY1:
        s.fail(f"a Tab pressed during the phrase moved the focus to {focus_during} before it had ended")
    after = s.poll("the Tab to be handled once the phrase had ended", 5,
                   lambda: s.describe(s.focused(app)) if s.describe(s.focused(app)) != SAY1 else None)
    if after != AFTER_SAY1:
        s.fail(f"the Tab pressed during the phrase moved the focus to {after}, not {AFTER_SAY1}")
    s.poll("the caption to tick again after the phrase", 3, lambda: True if window.name != captions[0] else None)
    print(f"after the phrase: the focus moved to {after}, the caption ticks again")


if __name__ == "__main__":
    s.main(check)
