#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One clock per session, end to end, on a private display, session bus, tray and recorded sound
# server: a second start shows the running clock's window as a double-click on its icon does,
# ends with status 0 and adds no icon and no sound; after the first is killed (no clean exit, so
# the bus drops its name) a new start is the clock again: its icon docks and a click speaks.
#
#   test_single_instance.sh PELMAR_CLOCK TONECODE
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"

[ $# -eq 2 ] || {
    echo "usage: $0 PELMAR_CLOCK TONECODE" >&2
    exit 2
}
binary=$(realpath "$1")
tonecode=$(realpath "$2")
readonly TITLE='^Pelmar-Clock'
readonly SECOND_START_LIMIT_S=5

harness_init single-instance
desktop_up x bus wm tray sound clips record

# Icons of the program in the tray, whichever process they belong to.
icons_in_tray() {
    local win n=0
    for win in $(xwininfo -tree -id "$TRAY_PANEL" 2>/dev/null | awk 'NR > 1 && $1 ~ /^0x/ {print $1}'); do
        xprop -id "$win" WM_CLASS 2>/dev/null | grep -qi 'pelmar-clock' && harness_viewable "$win" && n=$((n + 1))
    done
    echo "$n"
}
gone() { ! harness_alive "$1"; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# ---- the first start is the clock

app_start "$binary"
FIRST=$APP_PID
tray_icon_of "$FIRST" >/dev/null || harness_fail "the first start's icon did not dock"
# Past the first tick: the clock runs and has said nothing.
poll_until 5 eval '[ "$(rec_pos)" -ge "$((APP_STARTED_MS - RECORD_STARTED_MS + 1500))" ]' >/dev/null
window_of "$FIRST" "$TITLE" >/dev/null && harness_fail "a window is on screen after the first start"

# ---- a second start shows the first's window and ends

app_start "$binary"
SECOND=$APP_PID
poll_until "$SECOND_START_LIMIT_S" gone "$SECOND" >/dev/null ||
    harness_fail "the second start still runs after $SECOND_START_LIMIT_S s"
ended_ms=$(harness_now_ms)
wait "$SECOND"
status=$?
[ "$status" -eq 0 ] || harness_fail "the second start ended with status $status"
echo "second start: ended with status 0 after $((ended_ms - APP_STARTED_MS)) ms"

WIN=$(poll_until 5 window_of "$FIRST" "$TITLE") || harness_fail "the first clock's window did not open"
pos=$(client_pos "$WIN")
[ "$pos" = "219 171" ] || harness_fail "shown at $pos, not 219 171"
skips_taskbar "$WIN" || harness_fail "shown with $(xprop -id "$WIN" _NET_WM_STATE)"
poll_until 5 active_is "$WIN" >/dev/null || harness_fail "the window was not activated"
harness_alive "$FIRST" || harness_fail "the first clock ended"
n=$(icons_in_tray)
[ "$n" = 1 ] || harness_fail "$n icons of the program in the tray"
echo "first clock: window $WIN at $pos, active, off the taskbar; one icon in the tray"

# A third start while the window is open: still one clock, and it stays shown.
app_start "$binary"
poll_until "$SECOND_START_LIMIT_S" gone "$APP_PID" >/dev/null || harness_fail "the third start still runs"
wait "$APP_PID"
status=$?
[ "$status" -eq 0 ] || harness_fail "the third start ended with status $status"
window_of "$FIRST" "$TITLE" >/dev/null || harness_fail "the window closed on the third start"

# Nothing was said by any of it; a full second of silence after the last start tells that no
# tick of a second clock spoke either.
poll_until 5 eval '[ "$(rec_pos)" -ge "$((APP_STARTED_MS - RECORD_STARTED_MS + 1500))" ]' >/dev/null
sounds=$(heard)
[ -z "$sounds" ] || harness_fail "something was said: $(tr '\n' ' ' <<<"$sounds")"
n=$(icons_in_tray)
[ "$n" = 1 ] || harness_fail "$n icons of the program in the tray after the third start"
echo "second and third start: nothing said, one icon"

# ---- killed, the clock leaves its name to the next start

kill -KILL "$FIRST"
poll_until 5 gone "$FIRST" >/dev/null || harness_fail "the first clock survived SIGKILL"
{ wait "$FIRST"; } 2>/dev/null
app_start "$binary"
NEXT=$APP_PID
ICON=$(tray_icon_of "$NEXT") || harness_fail "a start after the kill did not dock an icon"
harness_alive "$NEXT" || harness_fail "a start after the kill ended"
press=$(rec_pos)
click_icon "$ICON" 1 || harness_fail "xdotool click"
sounds=$(poll_until 15 _phrase_done "$press") || harness_fail "no phrase after a click on the new clock's icon"
is_phrase <<<"$sounds" || harness_fail "not a phrase: $(tr '\n' ' ' <<<"$sounds")"
all=$(heard | wc -l)
[ "$all" = "$(wc -l <<<"$sounds")" ] || harness_fail "more was said than the one phrase: $(heard | tr '\n' ' ')"
echo "after SIGKILL: a new start docked its icon and said $(awk '{printf "%s ", $1}' <<<"$sounds")on a click"

record_stop
echo "PASS"
