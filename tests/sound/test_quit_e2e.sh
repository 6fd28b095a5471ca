#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Ending the program by signal, end to end: the built program in the tray of a private desktop,
# with a private sound server recorded.
#
#   test_quit_e2e.sh speaking|idle|idle-bell BINARY TONECODE
#
# speaking: every clip lasts 20 s; a click on the icon starts the phrase; SIGTERM 1 s into the
#           first clip. The process must be gone within 1 s, and the recording must show the
#           clip stopped there (and nothing of the rest of the phrase).
# idle:     the program has spoken once and sits idle in the tray; SIGTERM goes to it and to the
#           sound server at the same moment. The process must be gone within 1 s.
# idle-bell: the same with no clip folder, so that the phrase was the desktop's bell (libcanberra
#           keeps a connection of its own to the server).
# PELMAR_SOUND_SERVER=pipewire runs it on PipeWire (pipewire, wireplumber, pipewire-pulse; the
# idle case then also stops those three at the same moment).
set -u
[ $# -eq 3 ] || {
    echo "usage: $0 speaking|idle|idle-bell BINARY TONECODE" >&2
    exit 2
}
scenario=$1
binary=$(realpath "$2")
tonecode=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"
# shellcheck source=../harness/live_recording.sh
. "$here/../harness/live_recording.sh"

harness_init "quit-$scenario"
x_start || harness_fail "x_start"
bus_start || harness_fail "bus_start"
wm_start || harness_fail "wm_start"
tray_start || harness_fail "tray_start"
sound_start || harness_fail "sound_start"
app=$HARNESS_DIR/app
mkdir -p "$app/WAV"
if [ "$scenario" = speaking ]; then
    "$tonecode" make "$app/WAV" --ms 20000 >/dev/null || harness_fail "tonecode make"
elif [ "$scenario" = idle ]; then
    "$tonecode" make "$app/WAV" --ms 120 >/dev/null || harness_fail "tonecode make"
fi
rec=$HARNESS_DIR/rec.wav
recording_start "$rec" || harness_fail "recording_start"
live_recording_init "$rec" "$tonecode"

APP_DIR=$app app_start "$binary"
icon=$(tray_icon_of "$APP_PID") || harness_fail "no tray icon"
click_icon "$icon" 1

# Succeeds once the recording holds a sound that has lasted at least $1 ms. A long clip can be
# broken by a dropout or two (a few ms of silence or of no clip's tone where a stream ran dry under
# the test load): pieces under 40 ms apart are one sound here.
sounding_for() {
    heard | awk -v ms="$1" '
        n && $2 - end < 40 {end = $3}
        !n || $2 - end >= 40 {start = $2; end = $3; n = 1}
        end - start >= ms {found = 1}
        END {exit !found}'
}
gone() { ! harness_alive "$APP_PID"; }

if [ "$scenario" = speaking ]; then
    poll_until 10 sounding_for 1000 ||
        harness_fail "the first clip was not heard; heard: $(heard | tr '\n' ';')"
    sent_ms=$(harness_now_ms)
    sent_at=$(rec_pos)
    kill -TERM "$APP_PID"
else
    poll_until 10 _phrase_done 0 >/dev/null || harness_fail "the phrase was not heard"
    # Idle: the connection to the server has been closed (1.5 s after the phrase) by now too.
    poll_until 10 eval '[ -z "$(pactl list short sink-inputs)" ]' ||
        harness_fail "the program still holds the sound server"
    servers=("$(cat "$PULSE_DIR/pulse.pid")")
    for name in wireplumber pipewire; do
        [ -f "$PULSE_DIR/$name.pid" ] && servers+=("$(cat "$PULSE_DIR/$name.pid")")
    done
    sent_ms=$(harness_now_ms)
    kill -TERM "$APP_PID" "${servers[@]}"
fi
poll_until 5 gone || harness_fail "still running 5 s after SIGTERM"
took=$(($(harness_now_ms) - sent_ms))
echo "quit-$scenario: gone ${took} ms after SIGTERM"
[ "$took" -le 1000 ] || harness_fail "the program took $took ms to end after SIGTERM"

if [ "$scenario" = speaking ]; then
    record_stop 300
    sounds=$("$tonecode" decode "$rec" | awk 'NF == 3 && $1 != "gap" && $1 != "gaps"')
    echo "quit-speaking: heard:"
    sed 's/^/   /' <<<"$sounds"
    # A stream that ran dry for a moment (PipeWire's does, now and then, on a long clip; holes of
    # up to ~25 ms seen under load) breaks the clip into pieces, with a click of no clip's tone
    # where it resumes: pieces under 40 ms apart are one clip. What counts is that nothing came
    # after it.
    sounds=$(awk -v gap=40 '
        n && $2 - e[n] < gap && (name[n] == $1 || $1 == "?" || name[n] == "?") {
            if (name[n] == "?") name[n] = $1
            e[n] = $3
            next
        }
        {n++; name[n] = $1; s[n] = $2; e[n] = $3}
        END {for (i = 1; i <= n; i++) print name[i], s[i], e[i]}' <<<"$sounds")
    [ "$(grep -c . <<<"$sounds")" -eq 1 ] || harness_fail "more than the first clip was heard: $(tr '\n' ';' <<<"$sounds")"
    read -r _ _ end <<<"$sounds"
    # Stopped where the signal came (the recording was at sent_at ms then, ~20 ms behind the
    # sound), not 20 s later.
    [ "${end%.*}" -le $((sent_at + 500)) ] ||
        harness_fail "the clip went on until ${end} ms after a SIGTERM at ${sent_at} ms"
fi
echo "quit-$scenario: ok"
