#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmark: speech on the minute.
#
#   bench/on-the-minute.sh [--minutes N]      (default 5)
#
# The real program, on the real clock, with tone-coded clips and a recorded private sound server.
# The interval option is set as a user sets it: a double-click on the tray icon opens the window,
# a click into the text of the interval's spin edit (SpinEdit1, N = 1) ticks its check box. Then
# for N minute boundaries, a reference click (bench/tools/minuteclick) is placed into the same
# sink LEAD ms before the boundary, compensated by the latency the server reports for its stream.
# In the recording, the first sound of the announcement after each click, less the click's
# position and the lead, is the delay from the minute's start to the first sound.
# Two ways in the same run, one program after the other on the same desktop and server, N minutes
# each: the sound made ready in the second before a due minute (the program's way), and without
# that, connection and stream opened when the phrase starts (PELMAR_SOUND_PREPARE=off).
# Goals: p95 <= 50 ms; made ready ahead, p95 <= 5 ms.
set -u
. "$(dirname "$0")/lib.sh"

minutes=$(bench_count_option --minutes 5 "$@") || exit 2
bench_need "$PROGRAM" "$TONECODE" "$XWATCH" "$MINUTECLICK"

# The reference: 60 ms of the "ring" tone (never part of a time phrase), well before the boundary.
lead_ms=150

# Places in the window under the default style (the form's fixed layout, tab page ~27 px down):
# the text part of SpinEdit1, CheckBox1's box, and a pixel of Edit3, whose background turns white
# once the interval option is on.
spin1_x=218 spin1_y=86
check1_x=18 check1_y=91
edit3_x=201 edit3_y=117

bench_desktop minute "$((2 * (minutes + 1) * 60 + 60))"
sound_start || harness_fail "sound_start"
app=$HARNESS_DIR/app
bench_tone_clips "$app"
mkdir -p "$HARNESS_DIR/click"
"$TONECODE" make "$HARNESS_DIR/click" --ms 60 ring || harness_fail "tonecode make ring"

echo "on-the-minute: $minutes minutes each way at N = 1 on the real clock ($(bench_machine))"

# measure WAY [NAME=VALUE...]
#   One program with the given environment, N minutes; leaves WAY.delays ("BOUNDARY DELAY_MS",
#   delay "-" when no announcement followed within 5 s) and WAY.clicks in the scratch dir.
measure() {
    local way=$1
    shift
    local out=$HARNESS_DIR/$way
    recording_start "$out.wav" || harness_fail "recording_start"
    APP_DIR=$app bench_start_program "$@"
    bench_open_window
    off=$("$XWATCH" pixel "$BENCH_WIN" "$edit3_x" "$edit3_y") || harness_fail "cannot read Edit3"
    xdotool mousemove --window "$BENCH_WIN" "$spin1_x" "$spin1_y" click 1
    if ! poll_until 3 edit3_on; then
        # A spin edit that does not report clicks in its text: the user ticks the box itself.
        echo "on-the-minute: WARNING: a click into SpinEdit1's text did not tick CheckBox1; clicking the box"
        xdotool mousemove --window "$BENCH_WIN" "$check1_x" "$check1_y" click 1
        poll_until 3 edit3_on || harness_fail "the interval option did not turn on"
    fi
    # Back to the tray, as a user leaves it.
    xdotool windowminimize "$BENCH_WIN"

    "$MINUTECLICK" "$HARNESS_DIR/click/ring.wav" "$minutes" --lead-ms "$lead_ms" >"$out.clicks" ||
        harness_fail "minuteclick"
    # The last announcement follows the last click within a second or two.
    REC=$out.wav poll_until 10 said_after_last_click >/dev/null ||
        echo "on-the-minute: WARNING: nothing said after the last click ($way)"
    record_stop
    harness_stop_pid "$APP_PID"
    "$TONECODE" decode "$out.wav" >"$out.decoded" || harness_fail "decode"
    awk -v lead="$lead_ms" '
        FNR == NR {boundary[++clicks] = $2; next}
        $1 == "gap" || $1 == "gaps" || $1 == "?" {next}
        $1 == "ring" {if (n > 0 && pending) print boundary[n], "-"; n++; ring = $2; pending = 1; next}
        pending {print boundary[n], ($2 - ring - lead < 5000 ? sprintf("%.1f", $2 - ring - lead) : "-"); pending = 0}
        END {if (pending) print boundary[n], "-"}
    ' "$out.clicks" "$out.decoded" >"$out.delays"
}
edit3_on() { [ "$("$XWATCH" pixel "$BENCH_WIN" "$edit3_x" "$edit3_y")" != "$off" ]; }
said_after_last_click() {
    "$TONECODE" decode "$REC" | awk '$1 == "ring" {after = 0} $1 ~ /^min/ {after = 1} END {exit !after}'
}

measure opened-at-the-minute PELMAR_SOUND_PREPARE=off
measure ready-ahead

# report WAY LABEL: prints the way's minutes and figures; sets P95 and SILENT.
report() {
    local out=$HARNESS_DIR/$1
    while read -r boundary delay; do
        echo "on-the-minute: $2: $(date -d "@$boundary" +%H:%M:%S)  first sound after ${delay} ms"
    done <"$out.delays"
    local n p50 max
    read -r n p50 P95 max <<<"$(awk '$2 != "-" {print $2}' "$out.delays" | bench_stats)"
    SILENT=$(awk '$2 == "-"' "$out.delays" | wc -l)
    read -r _ lat50 _ latmax <<<"$(awk '{print $3}' "$out.clicks" | bench_stats)"
    read -r _ _ _ errmax <<<"$(awk '{print $4}' "$out.clicks" | bench_stats)"
    echo "on-the-minute: $2: minutes $n (missing $SILENT)  p50 $p50 ms  p95 $P95 ms  max $max ms"
    echo "on-the-minute: $2: reference click: stream latency compensated p50 $lat50 ms (max $latmax), placed late by at most $errmax ms"
}
report opened-at-the-minute "opened at the minute"
before_p95=$P95 before_silent=$SILENT
report ready-ahead "ready ahead"
verdict=$(bench_at_most "$P95" 5)
[ "$SILENT" -eq 0 ] && [ "$before_silent" -eq 0 ] || verdict=MISSED
bench_summary "speech on the minute, p95 (ready ahead)" "$P95 ms" "<= 5 ms" \
    "opened at the minute: $before_p95 ms; click latency $lat50 ms (compensated)" "$verdict"
