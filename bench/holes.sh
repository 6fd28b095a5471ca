#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmark: holes in the sound while the machine is busy.
#
#   bench/holes.sh [--phrases N]      (default 200)
#   PELMAR_SOUND_SERVER=pipewire bench/holes.sh ...    on PipeWire (default PulseAudio)
#
# Under a full CPU load (one busy loop per core, at normal priority, as a desktop that compiles),
# the real program in the tray says the time N times, one left click on its icon every 2.3 s;
# its clips are tone-coded, 250 ms each (about a spoken word), no silence inside. The recording
# of the null sink is decoded back into clips: a phrase is holed when any of its sounds is heard
# in pieces (a clip shorter than it is by more than 3 ms, or a stretch of no clip's tone). Also
# the gaps between the clips of each phrase, as bench/gap.sh measures them. Reference, in the
# same run and under the same load: the same phrases (the first 50) by a chain of paplay calls at
# a 40 ms and at a 200 ms latency. Goal: no holed phrase.
set -u
. "$(dirname "$0")/lib.sh"

phrases=$(bench_count_option --phrases 200 "$@") || exit 2
bench_need "$PROGRAM" "$TONECODE"
server=${PELMAR_SOUND_SERVER:-pulseaudio}

bench_desktop "holes-$server" "$((phrases * 7 + 60))"
sound_start || harness_fail "sound_start"
app=$HARNESS_DIR/app
bench_tone_clips "$app" 250
edges=$HARNESS_DIR/edges.txt
bench_clip_edges "$app" >"$edges"

APP_DIR=$app bench_start_program
bench_full_load
sleep 2
echo "holes: $phrases phrases on $server under $(nproc) busy loops; the same by paplay at 40 and 200 ms ($(bench_machine))"
loads=("$(cut -d' ' -f1 /proc/loadavg)")
recording_start "$HARNESS_DIR/program.wav" || harness_fail "recording_start"
for ((i = 1; i <= phrases; i++)); do
    click_icon "$BENCH_ICON" 1
    sleep 2.3
done
sleep 0.5
record_stop
loads+=("$(cut -d' ' -f1 /proc/loadavg)")
"$TONECODE" decode "$HARNESS_DIR/program.wav" >"$HARNESS_DIR/program.decoded" || harness_fail "decode"
bench_gaps_of "$edges" "$HARNESS_DIR/program.decoded" >"$HARNESS_DIR/program.gaps" 2>"$HARNESS_DIR/phrases.txt"
bench_holes_of "$edges" "$HARNESS_DIR/program.decoded" >"$HARNESS_DIR/program.holes"

# The references show what the latency does; their first 50 phrases are enough for that.
head -n 50 "$HARNESS_DIR/phrases.txt" >"$HARNESS_DIR/reference.txt"
for latency in 40 200; do
    recording_start "$HARNESS_DIR/paplay$latency.wav" || harness_fail "recording_start"
    bench_paplay_chain "$app" "$latency" "$HARNESS_DIR/reference.txt" >/dev/null || harness_fail "paplay"
    sleep 0.5
    record_stop
    loads+=("$(cut -d' ' -f1 /proc/loadavg)")
    "$TONECODE" decode "$HARNESS_DIR/paplay$latency.wav" >"$HARNESS_DIR/paplay$latency.decoded" || harness_fail "decode"
    bench_holes_of "$edges" "$HARNESS_DIR/paplay$latency.decoded" >"$HARNESS_DIR/paplay$latency.holes"
done

report() {
    local label=$1 file=$2
    read -r _ n _ holed _ broken < <(head -n 1 "$file")
    printf 'holes: %-10s %s phrases, %s holed, %s sounds broken\n' "$label" "$n" "$holed" "$broken"
    tail -n +2 "$file" | head -n 5 | sed 's/^/holes:     /'
    eval "${label}_holed=$holed ${label}_n=$n"
}
report program "$HARNESS_DIR/program.holes"
report paplay40 "$HARNESS_DIR/paplay40.holes"
report paplay200 "$HARNESS_DIR/paplay200.holes"
read -r gaps p50 p95 max < <(grep -v '^phrases' "$HARNESS_DIR/program.gaps" | bench_stats)
echo "holes: program's gaps between clips: $gaps gaps, p50 $p50 ms, p95 $p95 ms, max $max ms; $(tail -n 1 "$HARNESS_DIR/program.gaps")"
echo "holes: load average at the start and after each part: ${loads[*]}"
[ "$program_n" = "$phrases" ] || echo "holes: WARNING: $phrases clicks but $program_n phrases heard"
bench_summary "holed phrases under full load ($server)" "$program_holed of $program_n" "0" \
    "paplay 40 ms: $paplay40_holed of $paplay40_n, 200 ms: $paplay200_holed of $paplay200_n" \
    "$(bench_at_most "$program_holed" 0)"
