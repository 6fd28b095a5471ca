#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Started where there is no display to show the tray icon on, the program says so in one line
# on stderr and ends with status 1 (not Qt's abort, status 134, with its advice to reinstall):
# DISPLAY unset, DISPLAY naming no X server, a Wayland session without its compositor, Qt told
# to use Wayland where there is none. A second start needs no display of its own: with a clock
# running in the session, one started without a display brings that clock's window up and ends
# with status 0, saying nothing.
#
#   test_no_display.sh PELMAR_CLOCK
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"

[ $# -eq 1 ] || {
    echo "usage: $0 PELMAR_CLOCK" >&2
    exit 2
}
binary=$(realpath "$1")
readonly LINE='^pelmar-clock: no display to show the tray icon on \(.*\)$'

# No display, no bus, no sound server, private runtime folders (harness_init).
harness_init no-display

# A display number no X server of this machine listens on.
free_display() {
    local n
    for n in $(seq 990 999); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            echo ":$n"
            return 0
        fi
    done
    return 1
}
absent=$(free_display) || harness_fail "no free display number in :990-:999"

failed=0
# check NAME ENV...: one start under the environment given (env's -u options first); its status
# and what it printed.
check() {
    local name=$1 status lines
    shift
    (cd "$HARNESS_DIR" && exec env -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" timeout 20 "$binary") \
        >"$HARNESS_DIR/out.txt" 2>"$HARNESS_DIR/err.txt" </dev/null
    status=$?
    lines=$(wc -l <"$HARNESS_DIR/err.txt")
    if [ "$status" -eq 1 ] && [ "$lines" -eq 1 ] && grep -Eq "$LINE" "$HARNESS_DIR/err.txt" &&
        [ ! -s "$HARNESS_DIR/out.txt" ]; then
        echo "ok: $name: status 1, '$(cat "$HARNESS_DIR/err.txt")'"
    else
        echo "FAIL: $name: status $status, $lines lines on stderr:" >&2
        sed 's/^/    /' "$HARNESS_DIR/err.txt" "$HARNESS_DIR/out.txt" >&2
        failed=1
    fi
}

check "DISPLAY unset" -u DISPLAY -u WAYLAND_DISPLAY
check "DISPLAY=$absent, no X server there" -u WAYLAND_DISPLAY DISPLAY="$absent"
check "Wayland session without its compositor" -u DISPLAY XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-none
check "QT_QPA_PLATFORM=wayland, no compositor" -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland
[ "$failed" -eq 0 ] || exit 1

# ---- a second start without a display, beside a clock on one
desktop_up x bus wm tray
app_start "$binary"
tray_icon_of "$APP_PID" >/dev/null || harness_fail "the clock's icon did not dock"
(cd "$HARNESS_DIR" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$binary") \
    >"$HARNESS_DIR/out.txt" 2>"$HARNESS_DIR/err.txt" </dev/null
status=$?
if [ "$status" -ne 0 ] || [ -s "$HARNESS_DIR/err.txt" ] || [ -s "$HARNESS_DIR/out.txt" ]; then
    sed 's/^/    /' "$HARNESS_DIR/err.txt" "$HARNESS_DIR/out.txt" >&2
    harness_fail "a second start without a display ended with status $status"
fi
poll_until 10 window_of "$APP_PID" '^Pelmar-Clock' >/dev/null ||
    harness_fail "a second start without a display did not bring the clock's window up"
echo "ok: a second start without a display: status 0, nothing said, the running clock's window up"
