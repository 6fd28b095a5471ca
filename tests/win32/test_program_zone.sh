#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program under Wine follows a change of the system's time zone, as a laptop that
# travels or a zone chosen in the settings changes it: with TZ unset, /etc/localtime is replaced
# (another zone bind-mounted over it, in a mount namespace of the test's own) while the clock runs
# with its window open, and the caption shows the new zone's time within a few seconds.
#
#   test_program_zone.sh PROGRAM TONECODE
#
# Needs root for the mount namespace; without it the test is skipped (status 77).
set -u
[ $# -eq 2 ] || {
    echo "usage: $0 PROGRAM TONECODE" >&2
    exit 2
}
if [ -z "${PELMAR_ZONE_NAMESPACE:-}" ]; then
    # Mounts made in here end with the namespace; nothing reaches the machine's own /etc/localtime.
    if ! unshare --mount --propagation private true 2>/dev/null; then
        echo "SKIP: no mount namespace can be made here (needs root)"
        exit 77
    fi
    exec unshare --mount --propagation private env PELMAR_ZONE_NAMESPACE=1 bash "$0" "$@"
fi
program=$(realpath "$1")
tonecode=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../harness/desktop.sh"
. "$here/../harness/wine.sh"
. "$here/../harness/live_recording.sh"
. "$here/program.sh"

FIRST_ZONE=Etc/UTC
# Not a whole number of hours from the first: a caption still in the old zone cannot pass for it.
SECOND_ZONE=Asia/Kathmandu
FOLLOW_TIMEOUT_S=5
zoneinfo=/usr/share/zoneinfo

harness_init win32-zone
[ -f "$zoneinfo/$FIRST_ZONE" ] && [ -f "$zoneinfo/$SECOND_ZONE" ] || harness_fail "no $zoneinfo (package tzdata)"
unset TZ
mount --bind "$zoneinfo/$FIRST_ZONE" /etc/localtime || harness_fail "mounting $FIRST_ZONE over /etc/localtime"
APP_DIR=$HARNESS_DIR/app
mkdir -p "$APP_DIR"
"$tonecode" make "$APP_DIR/WAV" --ms 120 >/dev/null || harness_fail "tonecode make"
program_desktop_start
program_start "$program"
icon=$(wine_tray_icon) || harness_fail "the icon did not dock into the tray"
dblclick_icon "$icon" || harness_fail "xdotool double-click"
win=$(program_window) || harness_fail "a double-click opened no window"

# caption_minutes: the caption's time as minutes of the day (H:MM, with AM or PM when it has one).
caption_minutes() {
    caption_of "$win" | awk '{
        if (!match($0, /[0-9]+:[0-9][0-9]:[0-9][0-9]/)) exit 1
        split(substr($0, RSTART, RLENGTH), t, ":")
        h = t[1] % 24; rest = substr($0, RSTART + RLENGTH)
        if (rest ~ /PM/ && h < 12) h += 12
        if (rest ~ /AM/ && h == 12) h = 0
        print h * 60 + t[2]
    }'
}
zone_minutes() {
    TZ=$1 date '+%-H %-M' | awk '{print $1 * 60 + $2}'
}
# shows_zone ZONE: the caption shows ZONE's time now (or that of a minute ago, across a minute).
shows_zone() {
    local shown now
    shown=$(caption_minutes) || return 1
    now=$(zone_minutes "$1")
    [ "$shown" = "$now" ] || [ "$shown" = $(((now + 1439) % 1440)) ]
}
poll_until 5 shows_zone "$FIRST_ZONE" || harness_fail "the caption \"$(caption_of "$win")\" is not $FIRST_ZONE's time"
echo "1. in $FIRST_ZONE the caption reads \"$(caption_of "$win")\""

changed=$(harness_now_ms)
mount --bind "$zoneinfo/$SECOND_ZONE" /etc/localtime || harness_fail "mounting $SECOND_ZONE over /etc/localtime"
poll_until "$FOLLOW_TIMEOUT_S" shows_zone "$SECOND_ZONE" ||
    harness_fail "$FOLLOW_TIMEOUT_S s after the zone became $SECOND_ZONE the caption reads \"$(caption_of "$win")\" ($(TZ=$SECOND_ZONE date +%T) there)"
echo "2. $(($(harness_now_ms) - changed)) ms after the zone became $SECOND_ZONE the caption reads \"$(caption_of "$win")\""
echo "PASS"
