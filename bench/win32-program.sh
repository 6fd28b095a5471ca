#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmark: the Windows program (pelmar-clock.exe) under Wine, on the real clock: its wake-ups
# in the tray beside a minimal Windows tray clock, speech on the minute two ways side by side,
# the exact seconds of the caption, the working set in the tray.
#
#   bench/win32-program.sh [--minutes N]      (default 3, for each of the two ways)
#
# On a private desktop and sound server, one Wine prefix for everything:
#   1. In the tray, every option off, beside bench/win32tools/mintray.exe (an icon whose tooltip
#      shows the time, updated by a 1 s SetTimer: the smallest tray clock) and mintray.exe --bare
#      (the 1 s timer alone), all three at once: once they are up, each Wine process's wake-ups
#      (voluntary and involuntary context switches of all its threads, /proc/PID/task/*/status)
#      over 60 s, per second. Goal: the program at most 1.1 times the minimal tray clock. The
#      program's resident set (the Wine process: the program with Wine's own libraries) is read
#      there too.
#   2. Speech on the minute, two ways, one after the other, N minutes each: the sound device
#      opened when the phrase starts (PELMAR_SOUND_PREPARE=off), then opened by the tick of
#      second 59 (the program's way). Each time the window is opened, N = 1 set from the
#      keyboard, and tools/xwatch follows the caption (every change stamped, and a read every
#      10 ms) while the recording catches each minute's announcement and a reference ring that
#      bench/tools/minuteclick places into the same sink 150 ms before each boundary: the delay
#      of an announcement is its first sound's distance from the ring, less the 150 ms (as
#      bench/on-the-minute.sh measures it). Goal: p95 <= 10 ms the program's way.
# The Windows locale is Russian (24-hour time in the caption). Needs build/win64 (made by
# `./dev build`).
set -u
. "$(dirname "$0")/lib.sh"

minutes=$(bench_count_option --minutes 3 "$@") || exit 2
PROGRAM_EXE=$BENCH_BUILD/win64/pelmar-clock.exe
MINTRAY_EXE=$BENCH_BUILD/win64/bench/win32tools/mintray.exe
for exe in "$PROGRAM_EXE" "$MINTRAY_EXE"; do
    [ -f "$exe" ] || {
        echo "bench: $exe is missing; build first (cmake --build $BENCH_BUILD)" >&2
        exit 1
    }
done
bench_need "$TONECODE" "$XWATCH" "$MINUTECLICK"
. "$BENCH_ROOT/tests/harness/wine.sh"
. "$BENCH_ROOT/tests/harness/live_recording.sh"
. "$BENCH_ROOT/tests/win32/program.sh"

IDLE_S=60
HARNESS_DEADLINE_S=$((2 * minutes * 60 + IDLE_S + 300))
harness_init bench-win32-program || exit 1
APP_DIR=$HARNESS_DIR/app
"$TONECODE" make "$APP_DIR/WAV" --ms 120 >/dev/null || harness_fail "tonecode make"
x_start || harness_fail "x_start"
wm_start || harness_fail "wm_start"
tray_start || harness_fail "tray_start"
sound_start || harness_fail "sound_start"
wine_start || harness_fail "wine_start"
win32_prefix_setup || harness_fail "win32_prefix_setup"
recording_start "$HARNESS_DIR/rec.wav" || harness_fail "recording_start"
live_recording_init "$HARNESS_DIR/rec.wav" "$TONECODE" || harness_fail "live_recording_init"
echo "win32-program: $(bench_machine)"

# Wine takes the user's locale from the environment; only the program is given it (this shell has
# no such locale of its own and would warn at every command).
program_up() {
    (cd "$APP_DIR" && exec env LC_ALL=ru_RU.UTF-8 "$@" "$WINE" "$PROGRAM_EXE") </dev/null \
        >>"$HARNESS_DIR/log/program.log" 2>&1 &
    PROGRAM_PID=$!
    _harness_register "$PROGRAM_PID" "harness_stop_pid $PROGRAM_PID"
    icon=$(wine_tray_icon) || harness_fail "the icon did not dock"
}
# program_down [WIN]: ends the program, by closing its window WIN as a user does when given (a
# window of a killed program leaves Wine believing it still has the keyboard, and the next
# program's window then gets no keys), else by its pid.
program_down() {
    if [ -n "${1:-}" ]; then
        wmctrl -i -c "$1" || harness_fail "wmctrl -c"
        poll_until 10 _harness_gone "$PROGRAM_PID" || harness_stop_pid "$PROGRAM_PID"
    else
        harness_stop_pid "$PROGRAM_PID"
    fi
    poll_until 10 eval '! _wine_tray_icon_now' >/dev/null || harness_fail "the icon stayed after the end"
}
_after() {
    [ "$(harness_now_ms)" -ge "$1" ]
}
# wakeups_of PID: the context switches of every thread of PID so far, "TID COUNT" a line.
wakeups_of() {
    local status
    for status in /proc/"$1"/task/*/status; do
        awk -v t="${status%/status}" '/^(non)?voluntary_ctxt_switches/ {n += $2} END {sub(/.*\//, "", t); print t, n}' \
            "$status" 2>/dev/null
    done
}
# wakeup_rate BEFORE AFTER SECONDS: per second, threads new since BEFORE counted from 0.
wakeup_rate() {
    awk -v s="$3" 'NR == FNR {before[$1] = $2; next} {n += $2 - before[$1]} END {printf "%.1f\n", n / s}' \
        <(echo "$1") <(echo "$2")
}

# ---- 1. wake-ups in the tray
program_up
(cd "$HARNESS_DIR" && exec "$WINE" "$MINTRAY_EXE") </dev/null >>"$HARNESS_DIR/log/mintray.log" 2>&1 &
mintray_pid=$!
_harness_register "$mintray_pid" "harness_stop_pid $mintray_pid"
(cd "$HARNESS_DIR" && exec "$WINE" "$MINTRAY_EXE" --bare) </dev/null >>"$HARNESS_DIR/log/bare.log" 2>&1 &
bare_pid=$!
_harness_register "$bare_pid" "harness_stop_pid $bare_pid"
poll_until 30 _after $(($(harness_now_ms) + 20000))
rss_tray_kb=$(awk '/^VmRSS/ {print $2}' "/proc/$PROGRAM_PID/status")
hwm_tray_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$PROGRAM_PID/status")
names=(program mintray bare)
pids=("$PROGRAM_PID" "$mintray_pid" "$bare_pid")
declare -a before rate threads
for i in "${!pids[@]}"; do
    before[$i]=$(wakeups_of "${pids[i]}")
done
started=$(harness_now_ms)
# The idle minute is the measurement itself.
sleep "$IDLE_S"
elapsed=$(awk -v a="$started" -v b="$(harness_now_ms)" 'BEGIN {printf "%.2f", (b - a) / 1000}')
for i in "${!pids[@]}"; do
    after=$(wakeups_of "${pids[i]}")
    rate[$i]=$(wakeup_rate "${before[i]}" "$after" "$elapsed")
    threads[$i]=$(wc -l <<<"$after")
    printf 'win32-program: wake-ups in the tray, %-8s %6s a second (%s threads, over %s s)\n' "${names[i]}" \
        "${rate[i]}" "${threads[i]}" "$elapsed"
done
harness_stop_pid "$mintray_pid"
harness_stop_pid "$bare_pid"
wake_ratio=$(bench_ratio "${rate[0]}" "${rate[1]}")
echo "win32-program: wake-ups program / minimal tray clock = $wake_ratio (goal <= 1.1)"
program_down

# ---- 2. speech on the minute, two ways
# The reference: 60 ms of the "ring" tone (never part of a time phrase) placed into the same sink
# LEAD ms before each boundary by bench/tools/minuteclick, compensated by the latency the server
# reports for its stream. The first sound of the announcement after each ring, less the ring's
# place and the lead, is the delay from the minute's start to the first sound: both are read
# from the one recording, so its clock (which runs a little apart from the wall clock) cancels.
lead_ms=150
mkdir -p "$HARNESS_DIR/click"
"$TONECODE" make "$HARNESS_DIR/click" --ms 60 ring >/dev/null || harness_fail "tonecode make ring"
# measure WAY [NAME=VALUE...]: N minutes of announcements; leaves WAY.delays ("BOUNDARY DELAY_MS",
# "-" when nothing followed within 5 s) and the caption's record title-WAY.txt in the scratch dir.
measure() {
    local way=$1 win from xwatch_pid
    shift
    program_up "$@"
    dblclick_icon "$icon" || harness_fail "double-click"
    win=$(program_window) || harness_fail "no window"
    _focused() {
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ]
    }
    # A click into the window (on a label, which takes no focus itself), as a user gives it the
    # keyboard: a window mapped while the window manager still had another focused may show as
    # active to X before Wine takes it as the foreground window.
    poll_until 2 _focused
    xdotool mousemove --window "$win" 44 116 click 1
    poll_until 5 _focused || harness_fail "the window did not get the focus"
    xdotool key Tab BackSpace 1 || harness_fail "xdotool key"
    # N = 1 is set once the next-time box has turned to the window colour.
    _interval_set() {
        import -window "$win" "$HARNESS_DIR/window.png" 2>/dev/null &&
            # shellcheck disable=SC2086
            area_is "$HARNESS_DIR/window.png" $EDIT3_PATCH "$WINDOW_RGB"
    }
    poll_until 5 _interval_set || harness_fail "$way: typing the interval did not set it"
    from=$(rec_pos)
    # The caption meanwhile, every change stamped and a read every 10 ms.
    "$XWATCH" title "$win" $((minutes * 60 + 5)) --poll-ms 10 >"$HARNESS_DIR/title-$way.txt" &
    xwatch_pid=$!
    "$MINUTECLICK" "$HARNESS_DIR/click/ring.wav" "$minutes" --lead-ms "$lead_ms" >"$HARNESS_DIR/$way.clicks" ||
        harness_fail "minuteclick"
    # The last announcement follows the last ring within a second or two.
    sleep 3
    wait "$xwatch_pid" || harness_fail "xwatch title"
    heard_joined | awk -v f="$from" '$2 + 0 >= f + 0' >"$HARNESS_DIR/$way.heard"
    awk -v lead="$lead_ms" '
        FNR == NR {boundary[++clicks] = $2; next}
        $1 == "?" {next}
        $1 == "ring" {if (n > 0 && pending) print boundary[n], "-"; n++; ring = $2; pending = 1; next}
        pending {print boundary[n], ($2 - ring - lead < 5000 ? sprintf("%.1f", $2 - ring - lead) : "-"); pending = 0}
        END {if (pending) print boundary[n], "-"}
    ' "$HARNESS_DIR/$way.clicks" "$HARNESS_DIR/$way.heard" >"$HARNESS_DIR/$way.delays"
    echo "win32-program: $way: speech on the minute (ms after the minute's start):" $(awk '{print $2}' "$HARNESS_DIR/$way.delays")
    echo "win32-program: $way: reference ring: stream latency compensated $(awk '{print $3}' "$HARNESS_DIR/$way.clicks" | bench_stats | cut -d' ' -f2) ms (p50)"
    program_down "$win"
}
measure opened_at_the_minute PELMAR_SOUND_PREPARE=off
measure opened_ahead
record_stop 300
printf '%-22s %6s %8s %8s %8s %8s\n' way count missing p50_ms p95_ms max_ms
for way in opened_at_the_minute opened_ahead; do
    read -r count p50 p95 max < <(awk '$2 != "-" {print $2}' "$HARNESS_DIR/$way.delays" | bench_stats)
    missing=$(awk '$2 == "-"' "$HARNESS_DIR/$way.delays" | wc -l)
    printf '%-22s %6s %8s %8s %8s %8s\n' "$way" "$count" "$missing" "$p50" "$p95" "$max"
    grep -E '^(event|poll) changes' "$HARNESS_DIR/title-$way.txt" | sed "s/^/caption ($way) /"
done
read -r _ _ before_p95 _ < <(awk '$2 != "-" {print $2}' "$HARNESS_DIR/opened_at_the_minute.delays" | bench_stats)
read -r dcount _ dp95 _ < <(awk '$2 != "-" {print $2}' "$HARNESS_DIR/opened_ahead.delays" | bench_stats)
dmissing=$(awk '$2 == "-"' "$HARNESS_DIR/opened_ahead.delays" | wc -l)
read -r _ _ changes _ skipped _ repeated _ cp50 _ cp95 _ cmax < <(grep '^event changes' "$HARNESS_DIR/title-opened_ahead.txt")
printf 'working set in the tray (VmRSS of the Wine process): %.1f MB after 20 s (peak %.1f MB)\n' \
    "$(bench_ratio "$rss_tray_kb" 1024)" "$(bench_ratio "$hwm_tray_kb" 1024)"
bench_summary "win32-program.sh (Wine), on the minute" "p95 ${dp95} ms ($dcount); caption p95 ${cp95} ms, skipped $skipped, repeated $repeated" \
    "p95 <= 10 ms; no second skipped or repeated" "opened at the minute: p95 $before_p95 ms" \
    "$([ "$(bench_at_most "$dp95" 10)" = met ] && [ "$dmissing" = 0 ] && [ "${skipped:-1}" = 0 ] && [ "${repeated:-1}" = 0 ] && echo met || echo MISSED)"
bench_summary "win32-program.sh (Wine), wake-ups in the tray" "${rate[0]}/s; RSS $(bench_ratio "$rss_tray_kb" 1024) MB" \
    "<= 1.1 x the minimal tray clock" "mintray ${rate[1]}/s, a bare 1 s timer ${rate[2]}/s" \
    "$(awk -v r="$wake_ratio" 'BEGIN {print (r ~ /^[0-9.]+$/ && r <= 1.1) ? "met" : "MISSED"}')"
