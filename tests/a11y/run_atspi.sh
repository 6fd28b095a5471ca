#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one screen-reader check of the program: a private desktop (Xvfb, session bus, the
# accessibility bus with its registry, openbox, trayer), the program with Qt's AT-SPI bridge on,
# then SCRIPT (Python with pyatspi), which opens the window from the tray icon and reads it.
#   run_atspi.sh PROGRAM SCRIPT [ARG...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"
# shellcheck source=atspi_bus.sh
. "$here/atspi_bus.sh"
program=$(realpath "$1")
script=$2
shift 2

harness_init a11y
export PYTHONDONTWRITEBYTECODE=1 # no __pycache__ in the source tree
x_start || harness_fail "x_start"
bus_start || harness_fail "bus_start"

atspi_bus_start || harness_fail "atspi_bus_start"

wm_start || harness_fail "wm_start"
tray_start || harness_fail "tray_start"
app_start "$program" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
TRAY_ICON=$(tray_icon_of "$APP_PID") || harness_fail "the program's tray icon did not appear"
export APP_PID TRAY_ICON

atspi_registry_wait || harness_fail "atspi_registry_wait"

/usr/bin/python3 "$script" "$@" || harness_fail "$(basename "$script") failed"
