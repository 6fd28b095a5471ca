# SPDX-License-Identifier: MIT
"""The window brought back after a minimise takes the keyboard focus again, and a screen reader
is told so, however soon it comes back.

    test_focus_return.py

The window is opened by a second start as soon as the program answers on the accessibility bus
(a user who opens it right after login), then minimised through the window manager and brought
back, once per row of RETURNS, the moment the window manager has let go of it. After each return
the control that had the focus before the minimise has it again, a focus event for it reached the
accessibility bus, and Tab moves the focus on (the keyboard works in the window). A window whose
request to come back reached the program within about 100 ms of the minimise (more while it was
busy) used to come back with no focus at all: no event, and keys went nowhere. The request that a
second start sends, made straight on the session bus, comes soonest.
"""

import os
import subprocess
import time

import a11y_session as s
import window_control as w

# The settings tab's controls in Tab order, round and round.
CYCLE = s.TAB_CYCLE
# How the window comes back: by a launcher's second start, by the request it sends made at once,
# and by a double-click on the tray icon.
RETURNS = [
    ("a second start", w.second_start),
    ("a double-click on the tray icon", w.double_click_tray_icon),
    ("the request of a second start", w.ask_to_show),
    ("a second start", w.second_start),
    ("the request of a second start", w.ask_to_show),
    ("a double-click on the tray icon", w.double_click_tray_icon),
    ("the request of a second start", w.ask_to_show),
    ("the request of a second start", w.ask_to_show),
]
# The focus was back within 0.7 s of the request in every run measured, with the load average up
# to 39 on 15 cores.
FOCUS_TIMEOUT_S = 10


def focus_arrives(app, events, what, want, since):
    """Waits until `want` has the focus and a screen reader was told so; fails otherwise."""
    heard = []

    def arrived():
        heard.extend(events.take())
        return True if heard[-1:] == [want] and s.describe(s.focused(app)) == want else None

    try:
        s.poll(what, FOCUS_TIMEOUT_S, arrived)
    except s.CheckFailed:
        s.fail(f"{what}: the focus is on {s.describe(s.focused(app))}, a screen reader was told {heard}; "
               f"expected {want}")
    print(f"{what}: {want} after {round((time.monotonic() - since) * 1000)} ms; heard {heard}")


def tab(app, events, now):
    want = CYCLE[(CYCLE.index(now) + 1) % len(CYCLE)]
    pressed = time.monotonic()
    subprocess.run(["xdotool", "key", "Tab"], check=True)
    focus_arrives(app, events, "Tab", want, pressed)
    return want


def check():
    app = s.find_app(int(os.environ["APP_PID"]))
    events = s.FocusEvents()
    if s.showing_window(app) is not None:
        s.fail("the window is on screen at start; the program should start in the tray")
    asked = time.monotonic()
    age_ms = time.time() * 1000 - int(os.environ["APP_STARTED_MS"])
    w.second_start()
    focus_arrives(app, events, f"opened by a second start {age_ms:.0f} ms after the program started", CYCLE[0],
                  asked)
    now = tab(app, events, CYCLE[0])
    for how, bring_back in RETURNS:
        w.minimise()
        events.take()
        asked = time.monotonic()
        bring_back()
        focus_arrives(app, events, f"back at once by {how}", now, asked)
        now = tab(app, events, now)
    print("PASS: the window comes back with the focus")


if __name__ == "__main__":
    s.main(check)
