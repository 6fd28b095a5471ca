#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmark: the Windows program (pelmar-clock.exe) under Wine, on the real clock: speech on the
# minute, the exact seconds of the caption, the working set in the tray.
#
#   bench/win32-program.sh [--minutes N]      (default 3)
#
# On a private desktop and sound server: the program starts in the tray; after 20 s its
# resident set (the Wine process: the program with Wine's own libraries) is read; then the window
# is opened, N = 1 is set from the keyboard, and for N minutes tools/xwatch follows the caption
# (every change stamped, and a read every 10 ms) while the recording catches each minute's
# announcement. The delay of an announcement runs from the minute's start on the wall clock to
# its first sound in the recording, placed by the time the recorder was started (so it is an
# estimate, low by the recorder's own start-up, a few ms). The Windows locale is Russian (24-hour
# time in the caption). Needs build/win64 (made by `./dev build`).
set -u
. "$(dirname "$0")/lib.sh"

minutes=$(bench_count_option --minutes 3 "$@") || exit 2
PROGRAM_EXE=$BENCH_BUILD/win64/pelmar-clock.exe
[ -f "$PROGRAM_EXE" ] || {
    echo "bench: $PROGRAM_EXE is missing; build first (cmake --build $BENCH_BUILD)" >&2
    exit 1
}
bench_need "$TONECODE" "$XWATCH"
. "$BENCH_ROOT/tests/harness/wine.sh"
. "$BENCH_ROOT/tests/harness/live_recording.sh"
. "$BENCH_ROOT/tests/win32/program.sh"

HARNESS_DEADLINE_S=$((minutes * 60 + 180))
harness_init bench-win32-program || exit 1
APP_DIR=$HARNESS_DIR/app
"$TONECODE" make "$APP_DIR/WAV" --ms 120 >/dev/null || harness_fail "tonecode make"
x_start || harness_fail "x_start"
wm_start || harness_fail "wm_start"
tray_start || harness_fail "tray_start"
sound_start || harness_fail "sound_start"
wine_start || harness_fail "wine_start"
recording_start "$HARNESS_DIR/rec.wav" || harness_fail "recording_start"
live_recording_init "$HARNESS_DIR/rec.wav" "$TONECODE" || harness_fail "live_recording_init"

# Wine takes the user's locale from the environment; only the program is given it (this shell has
# no such locale of its own and would warn at every command).
(cd "$APP_DIR" && exec env LC_ALL=ru_RU.UTF-8 "$WINE" "$PROGRAM_EXE") </dev/null >>"$HARNESS_DIR/log/program.log" 2>&1 &
PROGRAM_PID=$!
_harness_register "$PROGRAM_PID" "harness_stop_pid $PROGRAM_PID"
icon=$(wine_tray_icon) || harness_fail "the icon did not dock"
_after() {
    [ "$(harness_now_ms)" -ge "$1" ]
}
poll_until 30 _after $(($(harness_now_ms) + 20000))
rss_tray_kb=$(awk '/^VmRSS/ {print $2}' "/proc/$PROGRAM_PID/status")
hwm_tray_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$PROGRAM_PID/status")

dblclick_icon "$icon" || harness_fail "double-click"
win=$(program_window) || harness_fail "no window"
_focused() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ]
}
poll_until 1 _focused || xdotool mousemove --window "$win" 44 116 click 1
poll_until 5 _focused || harness_fail "the window did not get the focus"
xdotool key Tab BackSpace 1 || harness_fail "xdotool key"
echo "caption: $(caption_of "$win")"

# The caption for the whole run; the announcements meanwhile.
"$XWATCH" title "$win" $((minutes * 60 + 5)) --poll-ms 10 >"$HARNESS_DIR/title.txt" ||
    harness_fail "xwatch title"
record_stop 300
rss_end_kb=$(awk '/^VmRSS/ {print $2}' "/proc/$PROGRAM_PID/status")

# Each phrase's first sound, as wall-clock ms, against the minute it began in.
delays=$(heard_joined | awk -v rec0="$RECORD_STARTED_MS" '
    NR == 1 || $2 - end > 600 {at = rec0 + $2; printf "%d\n", at - int(at / 60000) * 60000}
    {end = $3}' | awk '$1 < 30000')
echo "speech on the minute under Wine, $minutes minutes (ms after the minute's start):" $delays
read -r dcount dp50 dp95 dmax < <(bench_stats <<<"$delays")
printf '%-22s %6s %8s %8s %8s\n' what count p50_ms p95_ms max_ms
printf '%-22s %6s %8s %8s %8s\n' announcement "$dcount" "$dp50" "$dp95" "$dmax"
grep -E '^(event|poll) changes' "$HARNESS_DIR/title.txt" | sed 's/^/caption /'
read -r _ _ changes _ skipped _ repeated _ cp50 _ cp95 _ cmax < <(grep '^event changes' "$HARNESS_DIR/title.txt")
printf 'working set in the tray (VmRSS of the Wine process): %.1f MB after 20 s (peak %.1f MB), %.1f MB at the end\n' \
    "$(bench_ratio "$rss_tray_kb" 1024)" "$(bench_ratio "$hwm_tray_kb" 1024)" "$(bench_ratio "$rss_end_kb" 1024)"
bench_summary "win32-program.sh (Wine)" "announcement p95 ${dp95} ms ($dcount); caption p95 ${cp95} ms, skipped $skipped, repeated $repeated; RSS $(bench_ratio "$rss_tray_kb" 1024) MB" \
    "announcement p95 <= 50 ms; no second skipped or repeated" "-" \
    "$([ "$(bench_at_most "$dp95" 50)" = met ] && [ "${skipped:-1}" = 0 ] && [ "${repeated:-1}" = 0 ] && echo met || echo MISSED)"
