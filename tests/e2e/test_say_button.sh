#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Say button, end to end: the built program on a private desktop and sound server, its clock
# started at 21:21:05, clips made of tones; pressing say1 must play exactly the phrase for 21:21,
# beginning after the press, and nothing else. The button keeps the keyboard focus while it speaks:
# Space then says the phrase again, twice, and a digit typed in between changes nothing on screen.
#
#   test_say_button.sh BINARY TONECODE
#
# KEEP_ARTIFACTS=1 keeps the scratch dir (recording, clips, logs, screenshot on failure).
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

phrase="20 1 chas1 20 01 min3"
phrase_clips=6
expected="$phrase $phrase $phrase"
# say1 lies at 214,80 (75x25) on the settings page; the page starts 2,25 into the client area
# (tab bar and pane frame, measured with the 11 px font). Aiming at the button's middle leaves
# 37 px of slack each way across and 12 down, so a slightly different style still hits it.
say1_x=$((2 + 214 + 37))
say1_y=$((25 + 80 + 12))
# After the phrase the recording goes on this long with nothing in it before the verdict.
quiet_after_ms=1500
# Each tone clip lasts clip_ms; a silence shorter than dropout_ms inside one is a dropout.
clip_ms=120
dropout_ms=50

harness_init say-button
rec="$HARNESS_DIR/rec.wav"

fail() {
    {
        echo "expected clips: $expected"
        echo "decoded recording ($rec):"
        [ -f "$rec" ] && "$tonecode" decode "$rec" | sed 's/^/   /'
        [ -n "${win:-}" ] && xwd -id "$win" -silent >"$HARNESS_DIR/window.xwd" 2>/dev/null &&
            echo "screenshot of the window: $HARNESS_DIR/window.xwd (kept with KEEP_ARTIFACTS=1)"
    } >&2
    harness_fail "$*"
}

# The sounds of the recording in order, one a line: NAME START_MS END_MS ("?" for a sound that is
# no clip). A clip broken by a short dropout (the stream ran dry for a few ms on a loaded machine)
# reads as two pieces, the first often too short to name. Two pieces with 2 ms up to dropout_ms of
# silence between them that together span no more than one clip are joined, and
# "dropout AT_MS LENGTH_MS NAME" lines follow. Consecutive clips touch (under 1 ms apart), and a
# clip played twice spans two clip lengths: both stay apart.
sounds() {
    "$tonecode" decode "$rec" | awk -v clip="$clip_ms" -v gap="$dropout_ms" '
        $1 == "gap" || $1 == "gaps" {next}
        n && $2 - e[n] >= 2 && $2 - e[n] < gap && $3 - s[n] <= clip + gap &&
            (name[n] == $1 || name[n] == "?" || $1 == "?") {
            drop[++d] = sprintf("%d %.1f", e[n], $2 - e[n])
            if (name[n] == "?") name[n] = $1
            dropname[d] = n
            e[n] = $3
            next
        }
        {name[++n] = $1; s[n] = $2; e[n] = $3}
        END {
            for (i = 1; i <= n; i++) print name[i], s[i], e[i]
            for (i = 1; i <= d; i++) print "dropout", drop[i], name[dropname[i]]
        }'
}

# Succeeds once the recording holds COUNT sounds and then quiet_after_ms of silence after them.
sounds_done() {
    local last_end length_ms
    last_end=$(sounds | awk -v count="$1" '$1 != "dropout" {n++; end = int($3)} END {if (n >= count) print end}')
    [ -n "$last_end" ] || return 1
    length_ms=$(recorded_ms "$rec") || return 1
    [ "$length_ms" -ge $((last_end + quiet_after_ms)) ]
}

mkdir -p "$HARNESS_DIR/app/WAV"
"$tonecode" make "$HARNESS_DIR/app/WAV" --ms "$clip_ms" >/dev/null || fail "tonecode make"

started=$(harness_now_ms)
x_start || fail "no X server"
bus_start || fail "no session bus"
wm_start || fail "no window manager"
tray_start || fail "no tray host"
sound_start || fail "no sound server"
# Recording from before the start catches anything the program plays before the press.
recording_start "$rec" || fail "no recorder"
recording_ready=$(harness_now_ms)
desktop_ms=$((recording_ready - started))

FAKETIME_AT='2026-12-20 21:21:05' APP_DIR="$HARNESS_DIR/app" app_start "$binary"

# The program starts in the tray and a double-click on its icon opens the window. A build without
# a tray icon shows the window at once.
icon=$(tray_icon_of "$APP_PID")
if [ -n "$icon" ]; then
    echo "tray icon $icon; opening the window with a double-click"
    dblclick_icon "$icon" || fail "double-click on the tray icon"
else
    harness_alive "$APP_PID" || fail "the program ended at start"
    echo "no tray icon of pid $APP_PID within ${TRAY_ICON_TIMEOUT_S} s; looking for the window"
fi
win=$(poll_until 10 window_of "$APP_PID" '^Pelmar-Clock') || fail "no window of pid $APP_PID is shown"

# Press only once the window manager has placed it: the same place twice in a row (kept in a
# file, as poll_until runs each try in a subshell).
settled() {
    local now
    now=$(client_geometry "$win") || return 1
    [ "$now" = "$(cat "$HARNESS_DIR/geometry" 2>/dev/null)" ] && return 0
    echo "$now" >"$HARNESS_DIR/geometry"
    return 1
}
poll_until 5 settled || fail "the window does not settle"
up_ms=$(($(harness_now_ms) - started))

# The fake clock started at 21:21:05; it still reads 21:21 for 55 s, and the three phrases with
# the silence after each take about 7 s.
[ $(($(harness_now_ms) - APP_STARTED_MS)) -lt 40000 ] || fail "start-up took so long the minute would change"

pressed=$(harness_now_ms)
xdotool mousemove --window "$win" "$say1_x" "$say1_y" click 1 || fail "click on say1"
pressed_end=$(harness_now_ms)

poll_until 15 sounds_done "$phrase_clips" || fail "no phrase, or it did not end"

# The client area's pixels, whatever the caption says; the xwd header carries the window's name.
window_pixels() {
    local file=$HARNESS_DIR/$2.xwd header
    xwd -id "$1" -silent >"$file" || return 1
    header=$(od -An -N4 -tu1 "$file" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
    tail -c +$((header + 1)) "$file" | md5sum | cut -d' ' -f1
}
# The pointer leaves the window, so no hover or tooltip comes and goes in the pictures.
read -r win_x win_y win_w win_h < <(client_geometry "$win")
xdotool mousemove $((win_x + win_w + 40)) $((win_y + win_h + 40)) || fail "moving the pointer away"
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
poll_until 5 sh -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $win ]" >/dev/null ||
    fail "the window did not take the focus"

# The click left the focus on say1: Space says the phrase again.
xdotool key space || fail "pressing Space"
poll_until 15 sounds_done $((2 * phrase_clips)) || fail "Space after the phrase said nothing: the focus left say1"
before=$(window_pixels "$win" before-digit) || fail "no picture of the window"
# A digit goes nowhere (a spin edit holding the focus would take it, and tick the interval box);
# the Space after it shows it was handled and that the focus is still on say1.
xdotool key 5 space || fail "typing 5 and Space"
poll_until 15 sounds_done $((3 * phrase_clips)) || fail "Space after a digit said nothing: the focus left say1"
after=$(window_pixels "$win" after-digit) || fail "no picture of the window"
[ "$before" = "$after" ] ||
    fail "the window changed when 5 was typed (pictures before-digit.xwd and after-digit.xwd)"
record_stop

all=$(sounds)
heard=$(grep -v '^dropout ' <<<"$all")
names=$(awk '{print $1}' <<<"$heard" | paste -sd' ')
echo "heard: $names"
# Not this test's concern, but worth seeing: the sound tests measure gaps and dropouts.
grep '^dropout ' <<<"$all" | awk '{printf "note: playback dropped out for %s ms at %s ms, inside clip %s\n", $3, $2, $4}'
[ "$names" = "$expected" ] || fail "heard '$names'"

# A place in the recording is at least RECORD_STARTED_MS and at most recording_ready plus its
# offset on the wall clock, which bounds the phrase's start from both sides of the press.
first_ms=$(awk 'NR == 1 {print int($2)}' <<<"$heard")
after_ms=$((pressed - recording_ready))
within_ms=$((pressed_end + 2000 - RECORD_STARTED_MS))
[ "$first_ms" -ge "$after_ms" ] || fail "the phrase began at ${first_ms} ms, before the press at >= ${after_ms} ms"
[ "$first_ms" -le "$within_ms" ] || fail "the phrase began at ${first_ms} ms, over 2 s after the press (<= ${within_ms} ms)"

echo "desktop up in ${desktop_ms} ms, window ready ${up_ms} ms after start; phrase began" \
    "$((first_ms - after_ms)) ms or less after the press"
echo PASS
