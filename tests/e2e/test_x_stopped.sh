#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SIGTERM while the X server is stopped (SIGSTOP: it takes requests into its socket and answers
# none) ends the program within a second with status 0, in the tray and with its window open;
# once the server goes on, the icon has left the tray.
#
#   test_x_stopped.sh tray|window PELMAR_CLOCK
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"

[ $# -eq 2 ] || {
    echo "usage: $0 tray|window PELMAR_CLOCK" >&2
    exit 2
}
scenario=$1
binary=$(realpath "$2")
readonly END_LIMIT_MS=1000

harness_init "x-stopped-$scenario"
x_start || harness_fail "no X server"
bus_start || harness_fail "no session bus"
wm_start || harness_fail "no window manager"
tray_start || harness_fail "no tray host"
app_start "$binary"
icon=$(tray_icon_of "$APP_PID") || harness_fail "the icon did not dock"
if [ "$scenario" = window ]; then
    dblclick_icon "$icon"
    poll_until 10 window_of "$APP_PID" '^Pelmar-Clock' >/dev/null || harness_fail "the window did not open"
fi
# A tick or two in its state, so the caption and the tooltip have been written.
sleep 1.5

kill -STOP "$X_PID"
# The server's continuation, whatever happens below.
_harness_register "$X_PID" "kill -CONT $X_PID"
sleep 0.3
told=$(harness_now_ms)
kill -TERM "$APP_PID"
poll_until 5 _harness_gone "$APP_PID" >/dev/null
gone=$(harness_now_ms)
ended_ms=$((gone - told))
# Before anything else: the diagnostics of a failure ask the X server too.
kill -CONT "$X_PID"
if harness_alive "$APP_PID"; then
    poll_until 10 _harness_gone "$APP_PID" >/dev/null
    harness_fail "still running 5 s after SIGTERM with the X server stopped (ended once it went on)"
fi
wait "$APP_PID"
status=$?
[ "$status" -eq 0 ] || harness_fail "ended with status $status, not 0"
[ "$ended_ms" -le "$END_LIMIT_MS" ] || harness_fail "ended $ended_ms ms after SIGTERM, not within $END_LIMIT_MS ms"
# The server cleans up after the client that went: no icon of it stays in the tray.
poll_until 5 bash -c "! xwininfo -id $icon >/dev/null 2>&1" >/dev/null ||
    harness_fail "the icon stayed after the program ended"
echo "ok: $scenario: ended $ended_ms ms after SIGTERM with the X server stopped, status 0; the icon left"
