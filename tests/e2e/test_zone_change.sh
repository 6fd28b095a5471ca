#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: the system's time zone changes while the clock runs (TZ unset, another zone file
# bind-mounted over /etc/localtime in a private mount namespace, as a laptop that travels or the
# zone set in the settings changes it). The clock says the time once in the first zone (a click on
# the icon), then the zone changes: within two seconds the caption shows the new zone's time, a
# click says it, and "every minute", ticked before the change, goes on from the new zone's next
# minute (the change sets the local clock back by three and a half hours) and says it when it comes.
#
#   test_zone_change.sh BINARY TONECODE TIMEPHRASE
#
# Run by root it makes a mount namespace of its own; run by another user, a user namespace with it.
set -u
[ $# -eq 3 ] || {
    echo "usage: $0 BINARY TONECODE TIMEPHRASE" >&2
    exit 2
}
if [ "${PELMAR_PRIVATE_MOUNTS:-}" != 1 ]; then
    namespace=(unshare --mount --propagation private)
    [ "$(id -u)" -eq 0 ] || namespace=(unshare --user --map-root-user --mount --propagation private)
    exec env PELMAR_PRIVATE_MOUNTS=1 "${namespace[@]}" bash "$0" "$@"
fi
binary=$(realpath "$1")
tonecode=$(realpath "$2")
timephrase=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"
harness_init zone-change

zoneinfo=/usr/share/zoneinfo
first_zone=Asia/Tokyo   # UTC+9
second_zone=Asia/Kolkata # UTC+5:30: another minute as well as another hour
# How long the caption may take to show the new zone: the clock ticks once a second.
follow_bound_ms=2000

[ -e /etc/localtime ] || harness_fail "no /etc/localtime to mount a zone over"
for zone in "$first_zone" "$second_zone"; do
    [ -f "$zoneinfo/$zone" ] || harness_fail "no zone file $zoneinfo/$zone (tzdata)"
done
unset TZ
set_zone() {
    mount --bind "$zoneinfo/$1" /etc/localtime || harness_fail "cannot mount $1 over /etc/localtime"
}
set_zone "$first_zone"

x_start || harness_fail "x_start"
bus_start || harness_fail "bus_start"
wm_start || harness_fail "wm_start"
tray_start || harness_fail "tray_start"
sound_start || harness_fail "sound_start"
mkdir -p "$HARNESS_DIR/WAV"
"$tonecode" make "$HARNESS_DIR/WAV" >/dev/null || harness_fail "tonecode make"
recording_start "$HARNESS_DIR/rec.wav" || harness_fail "recording_start"

app_start "$binary" LC_ALL=C.UTF-8
icon=$(tray_icon_of "$APP_PID") || harness_fail "the icon did not dock"
dblclick_icon "$icon"
win=$(poll_until 10 window_of "$APP_PID" 'Pelmar-Clock') || harness_fail "the window did not open"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
poll_until 5 sh -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $win ]" >/dev/null ||
    harness_fail "the window did not take the focus"

caption() { window_caption "$win"; }
# The caption's H:MM (the C locale writes the hour with two digits).
caption_minute() { caption | sed -n 's/^Pelmar-Clock v2\.0      Time:0\{0,1\}\([0-9]\{1,2\}:[0-9][0-9]\):[0-9][0-9]$/\1/p'; }
# H:MM in a zone, now and a minute on.
zone_minute() { TZ=":$zoneinfo/$1" date "+%-H:%M"; }
zone_next_minute() { TZ=":$zoneinfo/$1" date -d '+1 minute' "+%-H:%M"; }
phrase_of() { "$timephrase" "${1%:*}" "$((10#${1#*:}))"; }
# Clicks and changes come early in a minute, so that what is said is read in the same minute.
early_in_minute() { [ "$((10#$(date +%S)))" -lt 35 ]; }
edit3_text() {
    xdotool key --delay 40 ctrl+a ctrl+c
    xclip -o -selection clipboard 2>/dev/null
}
shown_minute_is() { [ "$(caption_minute)" = "$1" ]; }

poll_until 70 early_in_minute >/dev/null || harness_fail "no early second"
poll_until 3 shown_minute_is "$(zone_minute "$first_zone")" >/dev/null ||
    harness_fail "caption '$(caption)' is not the time in $first_zone ($(zone_minute "$first_zone"))"

# In the first zone: the time said on a click, then every minute ticked (focus on say1, then
# SpinEdit1, Edit3, CheckBox1).
said_first=$(zone_minute "$first_zone")
click_icon "$icon" 1
sleep 2
xdotool key --delay 40 Tab Tab Tab space shift+Tab
due=$(poll_until 5 edit3_text | tail -n 1)
[ "$due" = "$(zone_next_minute "$first_zone")" ] || harness_fail "Edit3 shows '$due' in $first_zone"

# The zone changes.
changed_ms=$(harness_now_ms)
set_zone "$second_zone"
new_minute=$(zone_minute "$second_zone")
poll_until 5 shown_minute_is "$new_minute" >/dev/null ||
    harness_fail "caption '$(caption)' is not the time in $second_zone ($new_minute) 5 s after the change"
followed_ms=$(($(harness_now_ms) - changed_ms))
echo "caption in $second_zone after $followed_ms ms"
[ "$followed_ms" -le "$follow_bound_ms" ] ||
    harness_fail "the caption took $followed_ms ms to follow the zone (bound $follow_bound_ms ms)"
# The interval goes on from the new zone's next minute: the change set the clock back.
next=$(zone_next_minute "$second_zone")
shown=$(edit3_text)
[ "$shown" = "$next" ] || harness_fail "Edit3 shows '$shown' after the change, not $next"
said_second=$(zone_minute "$second_zone")
click_icon "$icon" 1
# Then the interval's time comes and is said.
reached_next() { [ "$(caption_minute)" = "$next" ] && [ "$((10#$(date +%S)))" -ge 5 ]; }
poll_until 70 reached_next >/dev/null || harness_fail "the caption did not reach $next:05: '$(caption)'"
sleep 1

record_stop
decoded=$("$tonecode" decode "$HARNESS_DIR/rec.wav") || harness_fail "decode failed"
heard=$(join_dropouts <<<"$decoded" | awk '$1 != "?" {print $1}' | xargs)
expected="$(phrase_of "$said_first") $(phrase_of "$said_second") $(phrase_of "$next")"
if [ "$heard" != "$expected" ]; then
    echo "$decoded" >&2
    harness_fail "heard '$heard', expected '$expected'"
fi
echo "ok: heard '$heard'; the caption followed $second_zone after $followed_ms ms"
