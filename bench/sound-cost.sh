#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmark: what a phrase costs the machine.
#
#   bench/sound-cost.sh [--phrases N]      (default 100)
#   PELMAR_SOUND_SERVER=pipewire bench/sound-cost.sh ...    on PipeWire (default PulseAudio)
#
# The real program in the tray, its clips tone-coded (120 ms each). First it idles 30 s; then it
# says the time N times, one left click on its icon every 1.9 s; then it idles 30 s more, its
# connection to the server open. Its context switches (voluntary and preempted) and CPU time,
# summed over its threads (/proc/PID/task/*), less what the same time idle costs, divided by N:
# the cost of one phrase, the click that asks for it included; and the idle cost before and after
# speaking (context switches a second: its wake-ups).
# Reference, in the same run: the same phrases played clip by clip by a chain of paplay calls at
# paplay's default latency, the context switches and CPU time of those calls (getrusage of the
# children). Goals: context switches per phrase at most paplay's, CPU per phrase at most 0.5x.
set -u
. "$(dirname "$0")/lib.sh"

phrases=$(bench_count_option --phrases 100 "$@") || exit 2
bench_need "$PROGRAM" "$TONECODE"
server=${PELMAR_SOUND_SERVER:-pulseaudio}
idle_s=30
period_s=1.9

bench_desktop "sound-cost-$server" "$((phrases * 3 + idle_s * 2 + 60))"
sound_start || harness_fail "sound_start"
app=$HARNESS_DIR/app
bench_tone_clips "$app"
edges=$HARNESS_DIR/edges.txt
bench_clip_edges "$app" >"$edges"

APP_DIR=$app bench_start_program
echo "sound-cost: $phrases phrases on $server; the same by paplay ($(bench_machine))"
sleep 3
read -r v0 i0 c0 < <(bench_task_totals "$APP_PID")
t0=$(harness_now_ms)
sleep "$idle_s"
read -r v1 i1 c1 < <(bench_task_totals "$APP_PID")
t1=$(harness_now_ms)
recording_start "$HARNESS_DIR/program.wav" || harness_fail "recording_start"
read -r v2 i2 c2 < <(bench_task_totals "$APP_PID")
t2=$(harness_now_ms)
for ((i = 1; i <= phrases; i++)); do
    click_icon "$BENCH_ICON" 1
    sleep "$period_s"
done
read -r v3 i3 c3 < <(bench_task_totals "$APP_PID")
t3=$(harness_now_ms)
# Idle again once the stream has closed (1.5 s after the last sound); the connection stays open.
sleep 5
read -r v4 i4 c4 < <(bench_task_totals "$APP_PID")
t4=$(harness_now_ms)
sleep "$idle_s"
read -r v5 i5 c5 < <(bench_task_totals "$APP_PID")
t5=$(harness_now_ms)
record_stop
"$TONECODE" decode "$HARNESS_DIR/program.wav" >"$HARNESS_DIR/program.decoded" || harness_fail "decode"
bench_gaps_of "$edges" "$HARNESS_DIR/program.decoded" >/dev/null 2>"$HARNESS_DIR/phrases.txt"
heard=$(grep -c . "$HARNESS_DIR/phrases.txt")
load_program=$(cut -d' ' -f1-3 /proc/loadavg)

bench_paplay_chain "$app" - "$HARNESS_DIR/phrases.txt" >"$HARNESS_DIR/paplay.cost" 2>/dev/null ||
    harness_fail "paplay"
load_paplay=$(cut -d' ' -f1-3 /proc/loadavg)

# Per phrase: the phrases' totals less the idle rate over the same time.
read -r pv pi pc < <(awk -v n="$heard" -v idle="$((t1 - t0))" -v busy="$((t3 - t2))" \
    -v iv="$((v1 - v0))" -v ii="$((i1 - i0))" -v ic="$(awk -v a="$c1" -v b="$c0" 'BEGIN {print a - b}')" \
    -v bv="$((v3 - v2))" -v bi="$((i3 - i2))" -v bc="$(awk -v a="$c3" -v b="$c2" 'BEGIN {print a - b}')" \
    'BEGIN {f = busy / idle; printf "%.1f %.1f %.2f\n", (bv - iv * f) / n, (bi - ii * f) / n, (bc - ic * f) / n}')
read -r qv qi qc < <(awk '{v += $1; i += $2; c += $3} END {printf "%.1f %.1f %.2f\n", v / NR, i / NR, c / NR}' \
    "$HARNESS_DIR/paplay.cost")
idle_rate() { awk -v n="$1" -v ms="$2" 'BEGIN {printf "%.2f", n * 1000 / ms}'; }
echo "sound-cost: program idle before speaking: $((v1 - v0 + i1 - i0)) context switches ($(idle_rate $((v1 - v0 + i1 - i0)) $((t1 - t0))) a second) and $(awk -v a="$c1" -v b="$c0" 'BEGIN {printf "%.1f", a - b}') ms CPU in $(((t1 - t0) / 1000)) s"
echo "sound-cost: program idle after speaking (connection open): $((v5 - v4 + i5 - i4)) context switches ($(idle_rate $((v5 - v4 + i5 - i4)) $((t5 - t4))) a second) and $(awk -v a="$c5" -v b="$c4" 'BEGIN {printf "%.1f", a - b}') ms CPU in $(((t5 - t4) / 1000)) s"
echo "sound-cost: program, per phrase ($heard heard of $phrases): $pv voluntary + $pi preempted context switches, CPU $pc ms (load $load_program)"
echo "sound-cost: paplay,  per phrase: $qv voluntary + $qi preempted context switches, CPU $qc ms (load $load_paplay)"
switches=$(awk -v a="$pv" -v b="$pi" 'BEGIN {print a + b}')
reference=$(awk -v a="$qv" -v b="$qi" 'BEGIN {print a + b}')
cpu_ratio=$(bench_ratio "$pc" "$qc")
echo "sound-cost: program / paplay: context switches $(bench_ratio "$switches" "$reference"), CPU $cpu_ratio"
verdict=$(awk -v s="$switches" -v r="$reference" -v c="$cpu_ratio" 'BEGIN {print (s <= r && c != "-" && c <= 0.5) ? "met" : "MISSED"}')
bench_summary "one phrase's cost ($server)" "$switches context switches, $pc ms CPU" \
    "<= paplay's switches, <= 0.5x its CPU" "paplay chain: $reference switches, $qc ms CPU (CPU ratio $cpu_ratio)" \
    "$verdict"
