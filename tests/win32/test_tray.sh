#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows tray icon under Wine: docked into trayer through Wine's XEmbed tray, drawn, and its
# clicks told from double-clicks by the 400 ms wait, on the real tray messages that a click on
# the docked icon sends.
#
#   test_tray.sh PROGRAMS_DIR
#
#   1. the icon docks (a mapped window of class explorer.exe inside trayer's panel) and is drawn
#   2. taken from the shell behind the program's back and "TaskbarCreated" sent, it docks again
#   3. a left click gives one click, no sooner than 400 ms after the press; a middle click too
#   4. a left double-click gives one double-click and no click; a right double-click too
#   5. a left and then a right click within 400 ms give one click
set -u
. "$(dirname "$0")/../harness/desktop.sh"
. "$(dirname "$0")/../harness/wine.sh"

programs=$(realpath "$1")
probe=$programs/tray_probe.exe
[ -f "$probe" ] || {
    echo "usage: $0 PROGRAMS_DIR" >&2
    exit 2
}
CLICK_WAIT_MS=400
# Wine's double-click time (and Windows' default): presses further apart never pair up.
DOUBLE_CLICK_MS=500

harness_init win32-tray
x_start || harness_fail "x_start"
wm_start || harness_fail "wm_start"
tray_start || harness_fail "tray_start"
wine_start || harness_fail "wine_start"

events=$HARNESS_DIR/log/probe.log
wine_spawn probe "$probe" --hint "Pelmar-Clock" --lose-icon-at 2500
PROBE_PID=$HARNESS_LAST_PID

# ---- 1. docked and drawn
icon=$(wine_tray_icon) || harness_fail "the icon did not dock into the tray"
poll_until 5 grep -q '^shown 1' "$events" || harness_fail "the shell did not take the icon"
colours=$(wine_icon_colours "$icon" 1) || harness_fail "the docked icon is blank ($colours colour)"
echo "docked as $icon, $colours colours"

# ---- 2. lost and added again
poll_until 10 grep -q '^readded 1' "$events" || harness_fail "the icon was not added again after TaskbarCreated"
_other_icon() {
    local now
    now=$(_wine_tray_icon_now) || return 1
    [ "$now" != "$icon" ] && echo "$now"
}
icon=$(poll_until "$TRAY_ICON_TIMEOUT_S" _other_icon) || harness_fail "the icon did not dock again"
echo "docked again as $icon"

# count KIND: the number of KIND lines in the probe's report.
count() {
    grep -c "^$1 " "$events"
}
last_action_ms=0
# act: waits until no press of the last action can pair with the next one, then notes the time.
act() {
    poll_until 5 _quiet_since "$last_action_ms" >/dev/null
    last_action_ms=$(harness_now_ms)
}
_quiet_since() {
    [ "$(harness_now_ms)" -ge $(($1 + DOUBLE_CLICK_MS + 200)) ]
}
# settled CLICKS DOUBLES: once the click wait has run out since the last action, both counts.
settled() {
    [ "$(harness_now_ms)" -ge $((last_action_ms + CLICK_WAIT_MS + 300)) ] &&
        [ "$(count click)" = "$1" ] && [ "$(count double)" = "$2" ]
}
expect() {
    local label=$1 clicks=$2 doubles=$3
    poll_until 5 settled "$clicks" "$doubles" ||
        harness_fail "$label: $(count click) clicks and $(count double) double-clicks in all, wanted $clicks and $doubles"
    echo "$label: ok"
}

# ---- 3. single clicks, after the wait
act
click_icon "$icon" 1 || harness_fail "xdotool click"
seen=$(poll_until 3 grep -q '^click ' "$events" && harness_now_ms) || harness_fail "a left click gave no click"
[ $((seen - last_action_ms)) -ge "$CLICK_WAIT_MS" ] ||
    harness_fail "the click came $((seen - last_action_ms)) ms after the press, before the $CLICK_WAIT_MS ms wait"
expect "left click" 1 0
act
click_icon "$icon" 2 || harness_fail "xdotool click"
expect "middle click" 2 0

# ---- 4. double-clicks
act
dblclick_icon "$icon" || harness_fail "xdotool double-click"
expect "left double-click" 2 1
act
xdotool mousemove --window "$icon" 11 11 click --repeat 2 --delay 100 3 || harness_fail "xdotool double-click"
expect "right double-click" 2 2

# ---- 5. left then right within the wait
act
xdotool mousemove --window "$icon" 11 11 click 1 click --delay 150 3 2>/dev/null ||
    xdotool mousemove --window "$icon" 11 11 click 1 click 3 || harness_fail "xdotool clicks"
expect "left then right" 3 2

harness_alive "$PROBE_PID" || harness_fail "the probe ended"
echo "PASS"
