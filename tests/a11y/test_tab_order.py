# SPDX-License-Identifier: MIT
"""Walks the Tab key (and Shift+Tab back) through the settings tab, reading over AT-SPI after
every key which control has the focus and what focus event a screen reader was sent.

    test_tab_order.py

The order: say1, SpinEdit1, Edit3, CheckBox1, CheckBox2, CheckBox3, SpinEdit2, SpinEdit3, the
tabs of the page control, and say1 again; the read-only Edit3 takes the focus, no label does.
"""

import os
import subprocess

import a11y_session as s

CYCLE = s.TAB_CYCLE


def press(key, app, before):
    subprocess.run(["xdotool", "key", key], check=True)

    def moved():
        now = s.describe(s.focused(app))
        return now if now is not None and now != before else None

    return s.poll(f"the focus to move from {before} on {key}", 5, moved)


def walk(app, events, key, start, expected_cycle):
    """Presses key once per control of the cycle plus one, from start; fails on the first step
    that lands elsewhere or that no focus event announced."""
    at = expected_cycle.index(start)
    now = start
    for step in range(len(expected_cycle) + 1):
        want = expected_cycle[(at + step + 1) % len(expected_cycle)]
        now = press(key, app, now)
        heard = events.take()
        print(f"{key} {step + 1}: {now}; heard {heard}")
        if now != want:
            s.fail(f"{key} {step + 1} moved the focus to {now}, expected {want}")
        if heard[-1:] != [now]:
            s.fail(f"{key} {step + 1}: a screen reader was told {heard}, not {now}")
    return now


def check():
    app = s.find_app(int(os.environ["APP_PID"]))
    events = s.FocusEvents()
    s.open_window(app)

    # A window that takes no focus on opening leaves a keyboard user with no way in.
    start = s.describe(s.poll("a control to take the focus in the opened window", 5, lambda: s.focused(app)))
    print(f"focus on opening: {start}; heard {events.take()}")
    if start not in CYCLE:
        s.fail(f"the opened window has its focus on {start}, outside the settings tab's order")

    now = walk(app, events, "Tab", start, CYCLE)
    walk(app, events, "shift+Tab", now, list(reversed(CYCLE)))
    print("tab order: " + " -> ".join(name for _, name in CYCLE + CYCLE[:1]))


if __name__ == "__main__":
    s.main(check)
