#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one screen-reader check of the program: a private desktop (Xvfb, session bus, the
# accessibility bus with its registry, openbox, trayer), the program with Qt's AT-SPI bridge on,
# then SCRIPT (Python with pyatspi), which opens the window from the tray icon and reads it.
#   run_atspi.sh PROGRAM SCRIPT [ARG...]
# With A11Y_CLIPS set to a folder of clips, the program can speak: a private sound server, and
# the program started from a scratch folder whose WAV/ holds a copy of those clips.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"
program=$(realpath "$1")
script=$2
shift 2

harness_init a11y
export PYTHONDONTWRITEBYTECODE=1 # no __pycache__ in the source tree
x_start || harness_fail "x_start"
bus_start || harness_fail "bus_start"

# The harness keeps programs off any accessibility bus; here we want ours, on our session bus.
unset NO_AT_BRIDGE
harness_spawn atspi-bus /usr/libexec/at-spi-bus-launcher --launch-immediately
launcher=$HARNESS_LAST_PID
# Nothing may call org.a11y.Bus before our launcher owns the name: the session bus would start
# another launcher for the call (its service file says how), ours would then lose the name and
# exit, and the bus daemon we look for below would be the other one's child.
owns_a11y_name() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q true
}
poll_until 10 owns_a11y_name || harness_fail "the accessibility bus launcher did not take its name"
a11y_bus=$(poll_until 10 dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress) || harness_fail "the accessibility bus did not come up"
a11y_bus=$(echo "$a11y_bus" | tr -d '[:space:]')
# The launcher runs the bus daemon as its child; both are stopped by pid. One ps by parent, not a
# walk over /proc: with two dozen tests beside this one that walk outlasted the wait.
child_daemon() {
    ps -o pid=,comm= --ppid "$launcher" | awk '$2 == "dbus-daemon" {print $1; found = 1} END {exit !found}'
}
a11y_daemon=$(poll_until 10 child_daemon) ||
    harness_fail "no accessibility bus daemon (the launcher's children: $(ps -o pid=,comm= --ppid "$launcher" | tr '\n' ';'))"
_harness_register "$a11y_daemon" "harness_stop_pid $a11y_daemon"

wm_start || harness_fail "wm_start"
tray_start || harness_fail "tray_start"
if [ -n "${A11Y_CLIPS:-}" ]; then
    sound_start || harness_fail "sound_start"
    APP_DIR=$HARNESS_DIR/app
    mkdir -p "$APP_DIR" && cp -r "$A11Y_CLIPS" "$APP_DIR/WAV" || harness_fail "copying the clips"
fi
app_start "$program" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
TRAY_ICON=$(tray_icon_of "$APP_PID") || harness_fail "the program's tray icon did not appear"
export APP_PID TRAY_ICON

# The registry is started by the accessibility bus once the program registers with it.
registry_pid() {
    dbus-send --bus="$a11y_bus" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry | awk '{print $2}'
}
registry=$(poll_until 10 registry_pid) || harness_fail "the accessibility registry did not start"
_harness_register "$registry" "harness_stop_pid $registry"

/usr/bin/python3 "$script" "$@" || harness_fail "$(basename "$script") failed"
