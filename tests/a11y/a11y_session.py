# SPDX-License-Identifier: MIT
"""What a screen reader sees of the running program, read over AT-SPI (pyatspi).

Used by the checks that run_atspi.sh starts: it has put the program (APP_PID) on a private
desktop whose tray icon window is TRAY_ICON. Every wait polls; nothing sleeps for a fixed time.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

POLL_S = 0.05

# The settings tab's controls in Tab order (role, name), as a screen reader sees them.
TAB_CYCLE = [
    ("push button", '"Сказать"'),  # say1
    ("spin button", "Интервал в минутах"),  # SpinEdit1
    ("text", "Время следующего напоминания"),  # Edit3
    ("check box", "Проговаривать через каждые(ю)"),  # CheckBox1
    ("check box", "Напомнить в"),  # CheckBox2
    ("check box", "Проговаривать каждый час"),  # CheckBox3
    ("spin button", "Час напоминания"),  # SpinEdit2
    ("spin button", "Минута напоминания"),  # SpinEdit3
    ("page tab list", "Настройки"),  # the tab bar, named after its current tab
]


class CheckFailed(Exception):
    pass


def fail(message):
    raise CheckFailed(message)


def pump():
    """Delivers the AT-SPI events that have arrived (they come through GLib's main context)."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def poll(what, timeout_s, probe):
    """Calls probe() until it returns something other than None; returns that, or fails."""
    deadline = time.monotonic() + timeout_s
    while True:
        pump()
        try:
            value = probe()
        except GLib.Error:
            value = None  # an object went away while we looked at it: look again
        if value is not None:
            return value
        if time.monotonic() >= deadline:
            fail(f"timed out after {timeout_s} s waiting for {what}")
        time.sleep(POLL_S)


def role(obj):
    return obj.getRoleName()


def states(obj):
    return obj.getState()


def describe(obj):
    return None if obj is None else (role(obj), obj.name)


def children(obj):
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield child


def walk(obj):
    yield obj
    for child in children(obj):
        yield from walk(child)


def find_app(pid, timeout_s=15):
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app.get_process_id() == pid:
                return app
        return None

    return poll(f"the application of pid {pid} on the accessibility bus", timeout_s, probe)


def showing_window(app):
    for window in children(app):
        if states(window).contains(pyatspi.STATE_SHOWING) and window.name.startswith("Pelmar-Clock"):
            return window
    return None


def open_window(app):
    """The main window, opened with a double-click on the tray icon as a user does."""
    if showing_window(app) is not None:
        fail("the window is on screen at start; the program should start in the tray")
    icon = os.environ["TRAY_ICON"]
    # Two clicks 100 ms apart, well inside the double-click interval.
    subprocess.run(["xdotool", "mousemove", "--window", icon, "11", "11", "click", "--repeat", "2",
                    "--delay", "100", "1"], check=True)
    window = poll("the window to open after a double-click on the tray icon", 10, lambda: showing_window(app))
    print("opened the window from the tray icon")
    return window


def focused(app):
    """The control that has the keyboard focus, or None.

    Qt reports the current tab of a tab bar as focused whenever it is the current one, and the
    tab widget as focused while its tab bar is: of the objects that say they are focused, the
    one without a focused object below it, page tabs aside, is the focus."""
    marked = []

    def visit(obj, inside):
        is_focused = states(obj).contains(pyatspi.STATE_FOCUSED) and role(obj) != "page tab"
        if is_focused:
            marked.append(obj)
        below = False
        for child in children(obj):
            below = visit(child, is_focused) or below
        if is_focused and below:
            marked.remove(obj)
        return is_focused or below

    visit(app, False)
    return marked[0] if len(marked) == 1 else None


class FocusEvents:
    """The focus events a screen reader hears: object:state-changed:focused with detail1 1."""

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self._on_event, "object:state-changed:focused")

    def _on_event(self, event):
        if event.detail1 == 1:
            try:
                self.heard.append((role(event.source), event.source.name))
            except GLib.Error:
                self.heard.append(("?", "?"))

    def take(self):
        pump()
        heard, self.heard = self.heard, []
        return heard


def main(check):
    """Runs check(); prints its failure and exits 1 when it fails."""
    try:
        check()
    except CheckFailed as error:
        print(f"FAIL: {error}", file=sys.stderr)
        sys.exit(1)
