#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program under Wine ends within a second while it speaks, its clips 3 s long:
#
#   test_program_end.sh PROGRAM TONECODE
#
#   1. closing the window from outside (the window manager's close) while say1 speaks ends it
#      with status 0 within 1 s: the sound stops, the icon goes
#   2. the end of the session (wineboot --end-session: WM_QUERYENDSESSION, WM_ENDSESSION) while
#      a click on the icon speaks ends it with status 0 within 1 s of wineboot asking
set -u
[ $# -eq 2 ] || {
    echo "usage: $0 PROGRAM TONECODE" >&2
    exit 2
}
program=$(realpath "$1")
tonecode=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../harness/desktop.sh"
. "$here/../harness/wine.sh"
. "$here/../harness/live_recording.sh"
. "$here/program.sh"

CLIP_MS=3000
END_WITHIN_MS=1000

harness_init win32-end
APP_DIR=$HARNESS_DIR/app
mkdir -p "$APP_DIR"
"$tonecode" make "$APP_DIR/WAV" --ms "$CLIP_MS" >/dev/null || harness_fail "tonecode make"
program_desktop_start

# speaking FROM: a sound that began at or after FROM (recording time) is being heard.
_speaking() {
    heard | awk -v f="$1" '$2 + 0 >= f + 0 {found = 1} END {exit !found}'
}
# ended_within LABEL MS: the program ended within MS of now, with status 0, and its icon went.
ended_within() {
    local label=$1 began=$2 took status
    poll_until 5 _harness_gone "$PROGRAM_PID" || harness_fail "$label: the program is still running"
    took=$(($(harness_now_ms) - began))
    wait "$PROGRAM_PID"
    status=$?
    [ "$status" = 0 ] || harness_fail "$label: the program ended with status $status after $took ms"
    [ "$took" -le "$END_WITHIN_MS" ] || {
        wait "${ender:-}" 2>/dev/null
        harness_fail "$label: the program took $took ms to end ($(cat "$HARNESS_DIR/log/ender.txt" 2>/dev/null || echo "no session's end asked"))"
    }
    poll_until 5 eval '! _wine_tray_icon_now' >/dev/null || harness_fail "$label: the icon stayed in the tray"
    echo "$label: ended with status 0 after $took ms, the icon gone"
}

# ---- 1. a close from outside
program_start "$program"
icon=$(wine_tray_icon) || harness_fail "the icon did not dock into the tray"
dblclick_icon "$icon" || harness_fail "xdotool double-click"
win=$(program_window) || harness_fail "a double-click opened no window"
program_focus "$win"
from=$(rec_pos)
xdotool key space || harness_fail "xdotool key"
poll_until 10 _speaking "$from" || harness_fail "Space said nothing"
closed_at=$(rec_pos)
began=$(harness_now_ms)
wmctrl -i -c "$win" || harness_fail "wmctrl -c"
ended_within "1. closed while speaking" "$began"
_quiet_after() {
    [ "$(rec_pos)" -ge $(($1 + 1500)) ]
}
poll_until 5 _quiet_after "$closed_at" || harness_fail "the recording stalled"
last_end=$(heard | tail -n 1 | awk '{print int($3)}')
[ "$last_end" -le $((closed_at + END_WITHIN_MS)) ] ||
    harness_fail "the sound went on until $last_end ms, more than ${END_WITHIN_MS} ms after the close at $closed_at ms"

# ---- 2. the end of the session
program_start "$program"
icon=$(wine_tray_icon) || harness_fail "the icon did not dock into the tray again"
from=$(rec_pos)
click_icon "$icon" 1 || harness_fail "xdotool click"
poll_until 10 _speaking "$from" || harness_fail "a click on the icon said nothing"
# The program's second counts from when wineboot sends its first WM_QUERYENDSESSION (Wine's trace
# of messages says so):
# a Wine process takes up to a second and more to start on a busy machine. When wineboot itself
# is done is said with a failure.
endsession_log="$HARNESS_DIR/log/endsession.log"
began=$(harness_now_ms)
(
    WINEDEBUG=-all,+wineboot,+msg timeout 20 wineboot --end-session >>"$endsession_log" 2>&1
    echo "wineboot --end-session was done $(($(harness_now_ms) - began)) ms after its start" >"$HARNESS_DIR/log/ender.txt"
) &
ender=$!
poll_until 10 grep -q "send_inter_thread_message.*(WM_QUERYENDSESSION)" "$endsession_log" ||
    harness_fail "wineboot sent no WM_QUERYENDSESSION"
asked=$(harness_now_ms)
echo "wineboot sent WM_QUERYENDSESSION $((asked - began)) ms after its start"
ended_within "2. the session ended while speaking" "$asked"
wait "$ender"
cat "$HARNESS_DIR/log/ender.txt"
echo "PASS"
