#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A clip the program may not open is, to the user, one it cannot find: the desktop's bell rings
# in its place. End to end, the program run as an ordinary user (file permissions do not hold
# root back), in the tray of a private desktop, with a private sound server recorded, its clock
# at 21:21:05 so that a click says "20 1 chas1 20 01 min3".
#
#   test_unreadable_e2e.sh BINARY TONECODE
#
# First WAV/chas1.wav is of mode 000: the bell is heard in its place, the other clips as they are.
# Then WAV/ itself is of mode 000: the whole phrase is six bells, one after the other (together
# about six times as long as the bell heard first).
#
# Run by root, the program runs in a user namespace as an ordinary user (root outside maps to
# it), where the modes apply; where no user namespace can be made, the test is skipped (77).
set -u
[ $# -eq 2 ] || {
    echo "usage: $0 BINARY TONECODE" >&2
    exit 2
}
binary=$(realpath "$1")
tonecode=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"
# shellcheck source=../harness/live_recording.sh
. "$here/../harness/live_recording.sh"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    if ! why=$(unshare --user --map-user=1000 --map-group=1000 true 2>&1); then
        echo "SKIP: root reads a file of mode 000, and this machine makes no user namespace to run the program as an ordinary user: $why" >&2
        exit 77
    fi
    as_user=(unshare --user --map-user=1000 --map-group=1000 --)
fi

harness_init unreadable
x_start || harness_fail "x_start"
bus_start || harness_fail "bus_start"
wm_start || harness_fail "wm_start"
tray_start || harness_fail "tray_start"
sound_start || harness_fail "sound_start"
app=$HARNESS_DIR/app
mkdir -p "$app/WAV"
"$tonecode" make "$app/WAV" --ms 120 >/dev/null || harness_fail "tonecode make"
rec=$HARNESS_DIR/rec.wav
recording_start "$rec" || harness_fail "recording_start"
live_recording_init "$rec" "$tonecode"

APP_DIR=$app FAKETIME_AT="2026-12-20 21:21:05" app_start "$binary" "${as_user[@]}"
icon=$(tray_icon_of "$APP_PID") || harness_fail "no tray icon"

# say_with_mode MODE PATH: the sounds of the phrase a click makes while PATH has MODE (restored
# afterwards, so that an ordinary user's cleanup can remove the scratch dir), bells joined: the
# bell is no clip, and its stretches of no clip's tone under 60 ms apart are one bell.
say_with_mode() {
    local press sounds
    chmod "$1" "$2"
    press=$(rec_pos)
    click_icon "$icon" 1
    sounds=$(poll_until 15 _phrase_done "$press")
    chmod -R u+rwX "$app"
    [ -n "$sounds" ] || harness_fail "nothing heard with $2 of mode $1; heard: $(heard | tr '\n' ';')"
    awk '$1 == "?" && last == "?" && $2 - end < 60 {end = $3; next}
        n++ {print name, start, end}
        {name = $1; start = $2; end = $3; last = $1}
        END {if (n) print name, start, end}' <<<"$sounds"
}

sounds=$(say_with_mode 000 "$app/WAV/chas1.wav")
names=$(awk '{print $1}' <<<"$sounds" | paste -sd' ')
echo "chas1.wav unreadable: heard $names"
[ "$names" = "20 1 ? 20 01 min3" ] || harness_fail "heard '$names'; sounds: $(tr '\n' ';' <<<"$sounds")"
bell=$(awk '$1 == "?" {print $3 - $2}' <<<"$sounds")

sounds=$(say_with_mode 000 "$app/WAV")
echo "WAV/ unreadable: heard $(tr '\n' ';' <<<"$sounds") (one bell: $bell ms)"
[ -z "$(awk '$1 != "?"' <<<"$sounds")" ] || harness_fail "heard a clip: $(tr '\n' ';' <<<"$sounds")"
# Each bell is a sound of its own, started when the one before has ended: under load they come
# apart or run into each other, but together they sound about six times as long as one.
bells=$(awk -v one="$bell" '{sum += $3 - $2} END {printf "%.1f", sum / one}' <<<"$sounds")
awk -v b="$bells" 'BEGIN {exit !(b >= 4 && b <= 9)}' || harness_fail "heard $bells bells' length, not six"
echo "unreadable: ok"
