#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tray presence, end to end: the built program on a private X display with openbox and trayer
# (XEmbed), a private session bus and a recorded private sound server, started from a folder of
# tone-coded clips so that the recording tells what was said and when.
#
#   test_tray.sh PELMAR_CLOCK TONECODE
#
# Start: the icon docks and no window of the program is ever mapped. A left, right and middle
# click each say the time, no earlier than the 400 ms click wait after the press, and leave the
# window hidden. A double-click opens the window at 219,171 off the taskbar; minimising sends it
# back to the tray; a right double-click opens it again where it was, a middle one brings it in
# front of another window; nothing is said for any of that.
# Closing the window ends the program with status 0; so do SIGTERM and SIGINT.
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

readonly CLICK_WAIT_MS=400
# How late the click may still come after the wait, and how far a time read off the recording
# can be out: the recorder gets the null sink's monitor in 10 ms blocks and the sink renders up
# to a block ahead, so a press and an onset measured this way are 398-408 ms apart here when the
# program waits exactly 400 ms (its own clock, see test_tray's click wait). On two cores busy
# with the rest of the suite the onset came up to 196 ms after the wait (the caller's own start
# included). A wait of another double-click interval (Qt's 400 ms) is still well outside.
readonly CLICK_LATE_MS=300
readonly REC_SLACK_MS=20
readonly TITLE='^Pelmar-Clock'

harness_init tray
desktop_up x bus wm tray sound clips

# Every window that is mapped or reparented on the display, from before the program starts: a
# window shown and hidden at once would not be caught by looking at it afterwards.
harness_spawn xev stdbuf -oL xev -root -event substructure
MAPS_LOG="$HARNESS_DIR/log/xev.log"

desktop_up record

# ---- helpers

# Fails when any window of the program other than the tray icon was mapped or reparented by the
# time the watcher's log was copied to FILE.
no_window_mapped_in() {
    local file=$1 win pid
    for win in $(awk '/^(MapNotify|ReparentNotify)/ {getline; for (i = 1; i <= NF; i++)
                     if ($i == "window") {w = $(i + 1); sub(",", "", w); print w}}' "$file" | sort -u); do
        [ "$((win))" = "$((ICON))" ] && continue
        pid=$(xprop -id "$win" _NET_WM_PID 2>/dev/null | awk -F' = ' '{print $2}')
        if [ "$pid" = "$APP_PID" ]; then
            echo "window $win of the program was mapped" >&2
            return 1
        fi
    done
}

shown_window() { window_of "$APP_PID" "$TITLE"; }
not_shown() { ! shown_window >/dev/null; }
# Hidden into the tray: unmapped and withdrawn, not merely iconified by the window manager.
withdrawn() { not_shown && ! xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state'; }

# click BUTTON LABEL: one click on the icon; checks the phrase that follows and its delay.
click_says_time() {
    local button=$1 label=$2 press
    # xdotool sends the press within 2 ms of starting (then sleeps 100 ms before it exits), so
    # the position read just before it trails the press by that plus the recorder's latency.
    press=$(rec_pos)
    click_icon "$ICON" "$button" || harness_fail "$label: xdotool click"
    phrase_after "$press" "$label" press
}

# ---- start: the icon only

app_start "$binary"
ICON=$(tray_icon_of "$APP_PID") || harness_fail "the icon did not dock in the tray"
# Qt names the icon's window after the program: it is ours and not some other client's.
xprop -id "$ICON" WM_CLASS | grep -qi 'pelmar-clock' || harness_fail "icon $ICON: $(xprop -id "$ICON" WM_CLASS)"
# The first tick (a second after start) has come and gone, and still nothing is on screen.
poll_until 5 eval '[ "$(rec_pos)" -ge "$((APP_STARTED_MS - RECORD_STARTED_MS + 1500))" ]' >/dev/null
not_shown || harness_fail "a window is on screen after start"

# ---- single clicks, any button, say the time; the window stays hidden

click_says_time 1 "left click"
click_says_time 3 "right click"
click_says_time 2 "middle click"
not_shown || harness_fail "a window is on screen after the clicks"

# Up to the first double-click nothing but the icon was ever mapped.
cp "$MAPS_LOG" "$HARNESS_DIR/maps-before-open.log"
poll_until 5 test -s "$HARNESS_DIR/maps-before-open.log" >/dev/null || harness_fail "the map watcher logged nothing"
grep -q "window $ICON," "$HARNESS_DIR/maps-before-open.log" || harness_fail "the map watcher did not see the icon dock"

# ---- double-click opens the window, off the taskbar, at its first place

silent_from=$(rec_pos)
dblclick_icon "$ICON" || harness_fail "xdotool double-click"
WIN=$(poll_until 5 shown_window) || harness_fail "the double-click did not open the window"
no_window_mapped_in "$HARNESS_DIR/maps-before-open.log" || harness_fail "a window was mapped before the double-click"
pos=$(client_pos "$WIN")
[ "$pos" = "219 171" ] || harness_fail "first shown at $pos, not 219 171"
skips_taskbar "$WIN" || harness_fail "shown with $(xprop -id "$WIN" _NET_WM_STATE)"
echo "double-click: window $WIN at $pos, skip-taskbar and skip-pager set"

# ---- minimise sends it to the tray

# Somewhere else first, so that "where it was" means something.
xdotool windowmove "$WIN" 300 250 || harness_fail "xdotool windowmove"
moved=$(poll_until 5 eval 'p=$(client_pos "$WIN"); [ "$p" != "219 171" ] && echo "$p"') ||
    harness_fail "the window did not move"
xdotool windowminimize "$WIN" || harness_fail "xdotool windowminimize"
poll_until 5 withdrawn "$WIN" >/dev/null || harness_fail "minimising did not send the window to the tray"
echo "minimise: window withdrawn"

# ---- a double-click, here of the right button, shows it again where it was

# Qt reports double-clicks of the left button only; the program sees the others itself.
dblclick_button() { xdotool mousemove --window "$ICON" 11 11 click --repeat 2 --delay 100 "$1"; }

dblclick_button 3 || harness_fail "xdotool double-click"
WIN2=$(poll_until 5 shown_window) || harness_fail "the right double-click did not open the window"
[ "$WIN2" = "$WIN" ] || harness_fail "another window ($WIN2) opened"
pos=$(poll_until 2 eval 'p=$(client_pos "$WIN"); [ "$p" = "$moved" ] && echo "$p"') ||
    harness_fail "shown again at $(client_pos "$WIN"), not where it was ($moved)"
skips_taskbar "$WIN" || harness_fail "shown again with $(xprop -id "$WIN" _NET_WM_STATE)"
echo "right double-click: window at $pos, skip-taskbar and skip-pager set"

# ---- a double-click while open, here of the middle button, brings the window to the front

active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# Topmost of the two in the window manager's stacking order (bottom to top).
above() {
    xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk -v a="$(printf '0x%x' "$1")" -v b="$(printf '0x%x' "$2")" \
        '{for (i = 1; i <= NF; i++) {if ($i == a) pa = i; if ($i == b) pb = i}} END {exit !(pa && pb && pa > pb)}'
}
harness_spawn xmessage xmessage -geometry +250+200 "in front of the clock"
OTHER=$(poll_until 5 eval 'w=$(xdotool getactivewindow); [ -n "$w" ] && [ "$w" != "$WIN" ] && echo "$w"') ||
    harness_fail "no other window came in front"
above "$OTHER" "$WIN" || harness_fail "the other window is not in front"
last_double=$(rec_pos)
dblclick_button 2 || harness_fail "xdotool double-click"
poll_until 5 active_is "$WIN" >/dev/null || harness_fail "the middle double-click did not activate the window"
poll_until 5 above "$WIN" "$OTHER" >/dev/null || harness_fail "the middle double-click did not raise the window"
echo "middle double-click while open: window raised and active"

# ---- a click while open says the time and leaves the window as it is

# Long enough after the last double-click that a click wait it had wrongly started would have
# been heard before the next click.
poll_until 5 eval '[ "$(rec_pos)" -ge "$((last_double + 1500))" ]' >/dev/null
shown_window >/dev/null || harness_fail "the middle double-click hid the window"
skips_taskbar "$WIN" || harness_fail "after the middle double-click: $(xprop -id "$WIN" _NET_WM_STATE)"
silent_to=$(rec_pos)
click_says_time 1 "click while open"
shown_window >/dev/null || harness_fail "the click while open hid the window"
sounds=$(heard | awk -v f="$silent_from" -v t="$silent_to" '$2 + 0 >= f + 0 && $2 + 0 < t + 0')
[ -z "$sounds" ] || harness_fail "the double-clicks said something: $(tr '\n' ' ' <<<"$sounds")"
echo "double-clicks (left, right, middle) and minimise: nothing said"

# ---- closing the window ends the program; the icon leaves the tray

wmctrl -i -c "$WIN" || harness_fail "wmctrl -c"
poll_until 5 eval '! harness_alive "$APP_PID"' >/dev/null || harness_fail "the program did not end on close"
wait "$APP_PID"
status=$?
[ "$status" -eq 0 ] || harness_fail "ended with status $status on close"
_harness_tray_icon_now "$APP_PID" >/dev/null && harness_fail "the icon is still in the tray"
echo "close: ended with status 0, icon gone"

# ---- SIGTERM and SIGINT end it the same way

for sig in TERM INT; do
    app_start "$binary"
    ICON=$(tray_icon_of "$APP_PID") || harness_fail "SIG$sig run: the icon did not dock"
    kill -"$sig" "$APP_PID"
    poll_until 5 eval '! harness_alive "$APP_PID"' >/dev/null || harness_fail "SIG$sig did not end the program"
    wait "$APP_PID"
    status=$?
    [ "$status" -eq 0 ] || harness_fail "ended with status $status on SIG$sig"
    echo "SIG$sig: ended with status 0"
done

record_stop
echo "PASS"
