#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmark: the silence between the clips of a phrase.
#
#   bench/gap.sh [--phrases N]      (default 100)
#
# The real program runs in the tray from a scratch folder whose WAV/ holds tone-coded clips (each
# a sine of its own frequency, no silence inside), on a private sound server whose null sink is
# recorded. A left click on the tray icon every 1.9 s (the 400 ms click wait, a phrase of at most
# 6 x 120 ms, then 0.6 s of quiet) makes it say the time N times. The recording is decoded back
# into clips; the gaps between the clips of each phrase, less any silence at the clips' own edges,
# give p50, p95 and max. Reference, in the same run: the same phrases played clip by clip by a
# chain of paplay calls. Goal: p95 <= 5 ms.
set -u
. "$(dirname "$0")/lib.sh"

phrases=$(bench_count_option --phrases 100 "$@") || exit 2
bench_need "$PROGRAM" "$TONECODE"

bench_desktop gap "$((phrases * 3 + 30))"
sound_start || harness_fail "sound_start"
app=$HARNESS_DIR/app
bench_tone_clips "$app"

# Silence at each clip's own start and end, to be taken off the gaps.
edges=$HARNESS_DIR/edges.txt
bench_clip_edges "$app" >"$edges"

echo "gap: $phrases phrases through tray clicks, then the same phrases by paplay ($(bench_machine))"
recording_start "$HARNESS_DIR/program.wav" || harness_fail "recording_start"
APP_DIR=$app bench_start_program
for ((i = 1; i <= phrases; i++)); do
    click_icon "$BENCH_ICON" 1
    # The pace is the workload: one phrase, then quiet, before the next click.
    sleep 1.9
done
sleep 0.5
record_stop
"$TONECODE" decode "$HARNESS_DIR/program.wav" >"$HARNESS_DIR/program.decoded" || harness_fail "decode"
bench_gaps_of "$edges" "$HARNESS_DIR/program.decoded" >"$HARNESS_DIR/program.gaps" 2>"$HARNESS_DIR/phrases.txt"

recording_start "$HARNESS_DIR/paplay.wav" || harness_fail "recording_start"
while read -r -a clips; do
    for c in "${clips[@]}"; do
        paplay "$app/WAV/$c.wav" || harness_fail "paplay $c"
    done
    sleep 0.2
done <"$HARNESS_DIR/phrases.txt"
sleep 0.5
record_stop
"$TONECODE" decode "$HARNESS_DIR/paplay.wav" >"$HARNESS_DIR/paplay.decoded" || harness_fail "decode"
bench_gaps_of "$edges" "$HARNESS_DIR/paplay.decoded" >"$HARNESS_DIR/paplay.gaps" 2>/dev/null

report() {
    local label=$1 file=$2 counts stats
    counts=$(tail -n 1 "$file")
    stats=$(grep -v '^phrases' "$file" | bench_stats)
    read -r n p50 p95 max <<<"$stats"
    printf 'gap: %-8s %s; gaps %s  p50 %s ms  p95 %s ms  max %s ms\n' "$label" "$counts" "$n" "$p50" "$p95" "$max"
    eval "${label}_p95=$p95"
}
report program "$HARNESS_DIR/program.gaps"
report paplay "$HARNESS_DIR/paplay.gaps"
heard=$(awk '/^phrases/ {print $2}' "$HARNESS_DIR/program.gaps")
[ "$heard" = "$phrases" ] || echo "gap: WARNING: $phrases clicks but $heard phrases heard"
echo "gap: p95 program / paplay = $(bench_ratio "$program_p95" "$paplay_p95")"
bench_summary "gap between clips, p95" "$program_p95 ms" "<= 5 ms" "paplay chain $paplay_p95 ms" \
    "$(bench_at_most "$program_p95" 5)"
