#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: schedule options set from the keyboard in the window, as a user sets them, under a
# faked clock; the announcement is heard at its minute, once, and the caption shows the seconds.
# interval_sleep: the program is stopped and its clock moved on past the due minute, as in a
# suspend; the missed time is not said, and the next time on the cadence is, once.
# interval_fall_back_new_york, interval_fall_back_moscow: the autumn change of the zone's clocks
# (New York 2026-11-01, Moscow 2014-10-26) repeats the hour from 1:00; the interval goes on on its
# cadence within the repeated hour instead of waiting for 2:00 again.
# interval_set_back: the clock set back by hand by half an hour, the same.
# hourly_step_back: the clock stepped back by 8 s across the full hour (as NTP steps it) just after
# the hour was said; the hour is not said again.
#
#   test_schedule.sh hourly|interval|interval_sleep|interval_fall_back_new_york|
#                    interval_fall_back_moscow|interval_set_back|hourly_step_back|reminder BINARY TONECODE
set -u
scenario=$1 binary=$2 tonecode=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"
harness_init "schedule-$scenario"

# The zone the program runs in, and its start as an instant (where the local time is ambiguous).
zone=UTC epoch=
case $scenario in
hourly) start='2026-12-20 10:59:44' ;;
interval) start='2026-12-20 23:59:44' ;;
interval_sleep) start='2026-12-20 10:00:05' ;;
interval_fall_back_new_york)
    start='2026-11-01 01:59:44' zone=America/New_York
    epoch=$(date -u -d '2026-11-01 05:59:44' +%s)
    ;;
interval_fall_back_moscow)
    start='2014-10-26 01:59:44' zone=Europe/Moscow
    epoch=$(date -u -d '2014-10-25 21:59:44' +%s)
    ;;
interval_set_back) start='2026-12-20 10:00:05' ;;
hourly_step_back) start='2026-12-20 10:59:44' ;;
reminder) start='2026-12-20 11:00:40' ;;
*)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac

desktop_up x bus wm tray sound
mkdir -p "$HARNESS_DIR/WAV"
"$tonecode" make "$HARNESS_DIR/WAV" >/dev/null || harness_fail "tonecode make"
recording_start "$HARNESS_DIR/rec.wav" || harness_fail "recording_start"

case $scenario in
interval_sleep | interval_set_back | hourly_step_back)
    # The clock read from a file, so that the test can move it while the program runs or is stopped.
    clock_file="$HARNESS_DIR/faketime"
    echo "@$start" >"$clock_file"
    faketime_lib=$(_harness_faketime_lib) || harness_fail "libfaketime.so.1 not found"
    clock_env=("LD_PRELOAD=$faketime_lib" "FAKETIME_TIMESTAMP_FILE=$clock_file" FAKETIME_NO_CACHE=1)
    # A step of the wall clock leaves the monotonic clock alone, as on a real system; a sleep
    # stops both (the program is stopped meanwhile).
    [ "$scenario" = interval_sleep ] || clock_env+=(FAKETIME_DONT_FAKE_MONOTONIC=1)
    app_start "$binary" "${clock_env[@]}"
    ;;
interval_fall_back_*)
    # An offset from the real clock: a start given as a local time inside the repeated hour would
    # be read as either of its two instants.
    faketime_lib=$(_harness_faketime_lib) || harness_fail "libfaketime.so.1 not found"
    offset=$((epoch - $(date +%s)))
    [ "$offset" -ge 0 ] && offset="+$offset"
    app_start "$binary" "LD_PRELOAD=$faketime_lib" "FAKETIME=$offset" "TZ=$zone"
    ;;
*) FAKETIME_AT=$start app_start "$binary" ;;
esac
icon=$(tray_icon_of "$APP_PID") || harness_fail "the icon did not dock"
dblclick_icon "$icon"
win=$(poll_until 10 window_of "$APP_PID" 'Pelmar-Clock') || harness_fail "the window did not open"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
poll_until 5 sh -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $win ]" >/dev/null ||
    harness_fail "the window did not take the focus"

# The caption carries the program's own (faked) time: "Pelmar-Clock v2.0      Time:H:MM:SS".
caption() { window_caption "$win"; }
caption_time() { caption | sed -n 's/^Pelmar-Clock v2\.0      Time:\([0-9]*:[0-9][0-9]:[0-9][0-9]\)$/\1/p'; }
# Seconds of the day of H:MM:SS, counted on past midnight for times before the start.
day_seconds() {
    local h m sec n
    IFS=: read -r h m sec <<<"$1"
    n=$((10#$h * 3600 + 10#$m * 60 + 10#$sec))
    [ "$n" -lt $((start_seconds - 60)) ] && n=$((n + 86400))
    echo "$n"
}
start_seconds=0
start_seconds=$(day_seconds "${start#* }")
time_reached() {
    local now
    now=$(caption_time)
    [ -n "$now" ] && [ "$(day_seconds "$now")" -ge "$(day_seconds "$1")" ]
}
# Waits until the program's own clock shows H:MM:SS or later.
wait_for_time() { poll_until "$2" time_reached "$1" >/dev/null; }
# Focus starts on the Say button; the settings tab's order is say1, SpinEdit1, Edit3, CheckBox1,
# CheckBox2, CheckBox3, SpinEdit2, SpinEdit3.
tabs() { xdotool key --delay 40 $(printf 'Tab %.0s' $(seq "$1")); }
# Edit3's text, copied through the clipboard as a user would (it is read-only but selectable).
edit3_text() {
    xdotool key --delay 40 ctrl+a ctrl+c
    xclip -o -selection clipboard 2>/dev/null
}

# From the first tick on the caption is the title, six spaces, "Time:" and the time with seconds.
poll_until 3 sh -c "xprop -id $win _NET_WM_NAME | grep -Eq '\"Pelmar-Clock v2\\.0 {6}Time:[0-9]{1,2}:[0-9]{2}:[0-9]{2}\"\$'" >/dev/null ||
    harness_fail "caption is '$(caption)'"

case $scenario in
hourly)
    wait_for_time 10:59:50 10 || harness_fail "clock did not reach 10:59:50"
    tabs 5
    xdotool key space
    wait_for_time 11:00:12 30 || harness_fail "clock did not reach 11:00:12"
    expected="11 chas2 0 min1"
    ;;
interval)
    tabs 3
    xdotool key space
    xdotool key shift+Tab
    first=$(poll_until 5 edit3_text | tail -n 1)
    [ "$first" = "0:00" ] || harness_fail "Edit3 shows '$first' after ticking at 23:59, not 0:00"
    wait_for_time 0:00:10 30 || harness_fail "clock did not reach 0:00:10"
    next=$(edit3_text)
    [ "$next" = "0:01" ] || harness_fail "Edit3 shows '$next' after midnight, not 0:01"
    expected="0 chas2 0 min1"
    ;;
interval_sleep)
    # N = 2 typed into the interval box ticks the box and shows now + 2 in Edit3.
    tabs 1
    xdotool key --delay 40 ctrl+a 2 Tab
    due=$(poll_until 5 edit3_text | tail -n 1)
    case $due in
    10:02) next=10:04 expected="10 chas2 4 min2" ;;
    10:03) next=10:05 expected="10 chas2 5 min1" ;;
    *) harness_fail "Edit3 shows '$due' after N = 2 was typed at 10:00" ;;
    esac
    # Asleep from before the due minute to a few seconds before the next time on the cadence.
    wake="${due%:*}:0$((${due#*:} + 1)):54"
    kill -STOP "$APP_PID"
    echo "@${start% *} $wake" >"$clock_file"
    kill -CONT "$APP_PID"
    wait_for_time "$wake" 10 || harness_fail "clock did not reach $wake after the sleep"
    shown=$(edit3_text)
    [ "$shown" = "$next" ] || harness_fail "Edit3 shows '$shown' after the sleep, not $next"
    wait_for_time "$next:08" 30 || harness_fail "clock did not reach $next:08"
    ;;
interval_fall_back_new_york)
    tabs 3
    xdotool key space
    xdotool key shift+Tab
    first=$(poll_until 5 edit3_text | tail -n 1)
    [ "$first" = "2:00" ] || harness_fail "Edit3 shows '$first' after ticking at 1:59, not 2:00"
    # 1:59:59 EDT is followed by 1:00:00 EST.
    wait_for_time 1:00:03 30 || harness_fail "clock did not reach 1:00:03 after the change: caption '$(caption)'"
    shown=$(edit3_text)
    [ "$shown" = "1:01" ] || harness_fail "Edit3 shows '$shown' after the change to EST, not 1:01"
    wait_for_time 1:01:08 80 || harness_fail "clock did not reach 1:01:08"
    next=$(edit3_text)
    [ "$next" = "1:02" ] || harness_fail "Edit3 shows '$next' after 1:01, not 1:02"
    expected="1 chas1 01 min3"
    ;;
interval_fall_back_moscow)
    # N = 2 typed at 1:59 shows 2:01.
    tabs 1
    xdotool key --delay 40 ctrl+a 2 Tab
    first=$(poll_until 5 edit3_text | tail -n 1)
    [ "$first" = "2:01" ] || harness_fail "Edit3 shows '$first' after N = 2 was typed at 1:59, not 2:01"
    # 1:59:59 (UTC+4) is followed by 1:00:00 (UTC+3).
    wait_for_time 1:00:03 30 || harness_fail "clock did not reach 1:00:03 after the change: caption '$(caption)'"
    shown=$(edit3_text)
    [ "$shown" = "1:01" ] || harness_fail "Edit3 shows '$shown' after the change to UTC+3, not 1:01"
    wait_for_time 1:01:08 80 || harness_fail "clock did not reach 1:01:08"
    next=$(edit3_text)
    [ "$next" = "1:03" ] || harness_fail "Edit3 shows '$next' after 1:01, not 1:03"
    expected="1 chas1 01 min3"
    ;;
interval_set_back)
    tabs 1
    xdotool key --delay 40 ctrl+a 2 Tab
    due=$(poll_until 5 edit3_text | tail -n 1)
    # Set back by half an hour to 9:30:50: the first time after 9:30 on the cadence of the due time.
    case $due in
    10:02) next=9:32 expected="9 chas2 30 02 min2" ;;
    10:03) next=9:31 expected="9 chas2 30 01 min3" ;;
    *) harness_fail "Edit3 shows '$due' after N = 2 was typed at 10:00" ;;
    esac
    echo "@${start% *} 9:30:50" >"$clock_file"
    wait_for_time 9:30:52 10 || harness_fail "clock did not go back to 9:30:52"
    shown=$(edit3_text)
    [ "$shown" = "$next" ] || harness_fail "Edit3 shows '$shown' after the clock was set back, not $next"
    wait_for_time "$next:08" 100 || harness_fail "clock did not reach $next:08"
    ;;
hourly_step_back)
    wait_for_time 10:59:50 10 || harness_fail "clock did not reach 10:59:50"
    tabs 5
    xdotool key space
    wait_for_time 11:00:03 30 || harness_fail "clock did not reach 11:00:03"
    echo "@${start% *} 10:59:55" >"$clock_file"
    stepped_back() { [[ $(caption_time) == 10:59:5* ]]; }
    poll_until 5 stepped_back >/dev/null || harness_fail "the clock did not step back: caption '$(caption)'"
    wait_for_time 11:00:12 30 || harness_fail "clock did not reach 11:00:12 again"
    expected="11 chas2 0 min1"
    ;;
reminder)
    tabs 6
    xdotool key --delay 40 ctrl+a 1 1 Tab ctrl+a 1 Tab
    wait_for_time 11:01:12 40 || harness_fail "clock did not reach 11:01:12"
    expected="ring 11 chas2 01 min3"
    ;;
esac

text=$(caption)
[[ $text =~ Time:[0-9]{1,2}:[0-9]{2}:[0-9]{2}$ ]] || harness_fail "caption is '$text'"
record_stop
decoded=$("$tonecode" decode "$HARNESS_DIR/rec.wav") || harness_fail "decode failed"
heard=$(join_dropouts <<<"$decoded" | awk '$1 != "?" {print $1}' | xargs)
if [ "$heard" != "$expected" ]; then
    echo "$decoded" >&2
    harness_fail "heard '$heard', expected '$expected' once"
fi
echo "ok: $scenario heard '$heard'; caption '$text'"
