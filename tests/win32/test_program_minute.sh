#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program under Wine, on the real clock (libfaketime does not work with Wine):
#
#   test_program_minute.sh PROGRAM TONECODE TIMEPHRASE HOME_PAGE
#
#   1. "every 1 minute" set from the keyboard (Tab to the minutes box, BackSpace, 1): the box is
#      ticked by it and the next-time box turns to the window colour
#   2. the home page button hands HOME_PAGE to the desktop's browser (a stand-in xdg-open on
#      PATH that notes what it was given)
#   3. with the window minimised, a second start shows the running clock's window and ends
#      with status 0
#   4. at the next minute of the real clock the time is said
set -u
[ $# -eq 4 ] || {
    echo "usage: $0 PROGRAM TONECODE TIMEPHRASE HOME_PAGE" >&2
    exit 2
}
program=$(realpath "$1")
tonecode=$(realpath "$2")
timephrase=$(realpath "$3")
home_page=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../harness/desktop.sh"
. "$here/../harness/wine.sh"
. "$here/../harness/live_recording.sh"
. "$here/program.sh"

harness_init win32-minute
APP_DIR=$HARNESS_DIR/app
mkdir -p "$APP_DIR" "$HARNESS_DIR/bin"
"$tonecode" make "$APP_DIR/WAV" --ms 120 >/dev/null || harness_fail "tonecode make"
browser_log=$HARNESS_DIR/browser.txt
cat >"$HARNESS_DIR/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$*" >>"$browser_log"
SH
chmod +x "$HARNESS_DIR/bin/xdg-open"
export PATH="$HARNESS_DIR/bin:$PATH"
program_desktop_start

program_start "$program"
icon=$(wine_tray_icon) || harness_fail "the icon did not dock into the tray"
dblclick_icon "$icon" || harness_fail "xdotool double-click"
win=$(program_window) || harness_fail "a double-click opened no window"
program_focus "$win"

# ---- 1. N = 1 from the keyboard
import -window "$win" "$HARNESS_DIR/before.png" || harness_fail "import"
# shellcheck disable=SC2086
area_is "$HARNESS_DIR/before.png" $EDIT3_PATCH "$MENU_RGB" || harness_fail "the next-time box is not in the menu colour at first"
# Typed early enough in a minute that the steps below end before the phrase at the next one, and
# that the clock takes the new interval in the minute the test reckons from; heard from here on.
second=$(date +%-S)
[ "$second" -le 40 ] || sleep $((61 - second))
from=$(rec_pos)
xdotool key Tab BackSpace 1 || harness_fail "xdotool key"
set_at=$(date +%s)
_window_colour() {
    import -window "$win" "$HARNESS_DIR/after.png" 2>/dev/null &&
        # shellcheck disable=SC2086
        area_is "$HARNESS_DIR/after.png" $EDIT3_PATCH "$WINDOW_RGB"
}
poll_until 5 _window_colour || harness_fail "typing the interval left the next-time box in the menu colour"
[ "$(convert "$HARNESS_DIR/before.png" "$HARNESS_DIR/after.png" -compare -format '%[distortion]' info: 2>/dev/null)" != 0 ] ||
    harness_fail "typing the interval changed nothing on screen"
next_minute=$(date -d "@$(((set_at / 60 + 1) * 60))" '+%-H %-M')
echo "1. every 1 minute set from the keyboard at $(date -d "@$set_at" +%T); the time is due at ${next_minute/ /:}"

# ---- 2. the home page
xdotool mousemove --window "$win" 110 10 click 1 || harness_fail "xdotool click on the second tab"
xdotool mousemove --window "$win" 152 106 click 1 || harness_fail "xdotool click on the home page button"
poll_until 15 grep -qxF "$home_page" "$browser_log" ||
    harness_fail "the browser was not given $home_page: $(cat "$browser_log" 2>/dev/null)"
echo "2. the browser was given $(cat "$browser_log")"

# ---- 3. a second start
xdotool windowminimize "$win" || harness_fail "xdotool windowminimize"
poll_until 5 program_no_window || harness_fail "minimising left the window on screen"
started=$(harness_now_ms)
WINE_CWD=$APP_DIR timeout 30 "$WINE" "$program" </dev/null >>"$HARNESS_DIR/log/second.log" 2>&1
status=$?
[ "$status" = 0 ] || harness_fail "the second start ended with status $status"
win=$(program_window 5) || harness_fail "the second start did not show the running clock's window"
harness_alive "$PROGRAM_PID" || harness_fail "the first clock ended"
echo "3. a second start ended with status 0 after $(($(harness_now_ms) - started)) ms; the window is shown"

# ---- 4. said at the next minute
expected=$("$timephrase" $next_minute)
wait_s=$((set_at / 60 * 60 + 60 - $(date +%s) + 15))
sounds=$(poll_until "$wait_s" phrase_done "$from") || harness_fail "nothing was said at ${next_minute/ /:}"
said=$(names_of <<<"$sounds")
[ "$said" = "$expected" ] ||
    harness_fail "at ${next_minute/ /:} the clock said \"$said\", not \"$expected\" (heard: $(tr '\n' ';' <<<"$sounds"))"
echo "4. at ${next_minute/ /:} the clock said \"$said\""
echo "PASS"
