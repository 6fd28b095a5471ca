# SPDX-License-Identifier: MIT
"""The program's main window driven from outside, as a user's desktop does: a second start from a
launcher, the window manager's minimise, a double-click on the tray icon.

Needs PROGRAM, APP_PID and TRAY_ICON from the runner (run_orca.sh, run_atspi.sh); the second start
runs in APP_DIR (or the scratch dir), where the first one runs. Every wait polls.
"""

import os
import subprocess

from gi.repository import Gio, GLib

import a11y_session as s

# Where the running clock takes a later start's request to show its window.
CLOCK_BUS_NAME = "org.example.pelmar_clock"
CLOCK_PATH = "/org/example/pelmar_clock"
CLOCK_INTERFACE = "org.example.pelmar_clock.Clock"


def second_start():
    """Starts the program again as a user would, from a launcher: it hands the request to the
    running clock and ends."""
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    cwd = os.environ.get("APP_DIR") or os.environ["HARNESS_DIR"]
    done = subprocess.run([os.environ["PROGRAM"]], cwd=cwd, env=env, timeout=30, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    if done.returncode != 0:
        s.fail(f"the second start ended with status {done.returncode}")


def ask_to_show():
    """Sends the running clock the request a second start sends (with no launcher's tokens), on
    the session bus: it reaches the clock sooner than a whole second start."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync(CLOCK_BUS_NAME, CLOCK_PATH, CLOCK_INTERFACE, "ShowApp", GLib.Variant("(a{sv})", ({},)), None,
                  Gio.DBusCallFlags.NONE, 10000, None)


def double_click_tray_icon():
    # Two clicks 100 ms apart, well inside the double-click interval.
    subprocess.run(["xdotool", "mousemove", "--window", os.environ["TRAY_ICON"], "11", "11", "click", "--repeat",
                    "2", "--delay", "100", "1"], check=True)


def main_window():
    """The program's main window while it is on screen, or None."""
    out = subprocess.run(["xdotool", "search", "--all", "--pid", os.environ["APP_PID"], "--onlyvisible", "--name",
                          "^Pelmar-Clock"], capture_output=True, text=True).stdout.split()
    return out[0] if out else None


def wm_state(window):
    out = subprocess.run(["xprop", "-id", window, "WM_STATE"], capture_output=True, text=True).stdout
    return "Iconic" if "Iconic" in out else "Normal" if "Normal" in out else "Withdrawn"


def minimise():
    """Minimises the window through the window manager, which sends it to the tray; returns once
    the window manager has let go of it (withdrawn), when a start after it finds it in the tray."""
    window = main_window()
    if window is None:
        s.fail("there is no window on screen to minimise")
    subprocess.run(["xdotool", "windowminimize", window], check=True)
    s.poll("the window to leave the screen", 10, lambda: True if main_window() is None else None)
    s.poll("the window manager to let go of the window", 10,
           lambda: True if wm_state(window) == "Withdrawn" else None)
