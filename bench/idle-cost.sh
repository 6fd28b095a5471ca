#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmark: what the program costs while it sits in the tray.
#
#   bench/idle-cost.sh [--minutes N]      (default 10)
#
# The real program in the tray with every option off, under Xvfb, openbox and trayer; beside it
# on the same display, in the same run, `xclock -digital -update 1` (the reference) and
# bench/tools/qttray (the smallest Qt tray clock: what Qt itself costs). Once all three are up,
# their CPU time is sampled, then again N minutes later: utime+stime from /proc/PID/stat (in
# clock ticks) and the scheduler's own count (/proc/PID/schedstat, ns), which decides: the
# ticks are charged by sampling, 10 ms at a time. Peak RSS is VmHWM.
# Goal: CPU at most xclock's, peak RSS at most 45 MB.
set -u
. "$(dirname "$0")/lib.sh"

minutes=$(bench_count_option --minutes 10 "$@") || exit 2
bench_need "$PROGRAM" "$QTTRAY"
command -v xclock >/dev/null || { echo "idle-cost: xclock is missing (package x11-apps)" >&2; exit 1; }

# cpu_of PID: "TICKS NS" — utime+stime and the scheduler's run time.
cpu_of() {
    local stat ns
    stat=$(cat "/proc/$1/stat") || return 1
    # Fields after the command name, which may hold spaces: utime and stime are 14 and 15.
    stat=${stat##*) }
    # A kernel without scheduler statistics: fall back on the ticks.
    ns=$(cut -d' ' -f1 "/proc/$1/schedstat" 2>/dev/null) || ns=
    awk -v s="$stat" -v ns="$ns" -v hz="$(getconf CLK_TCK)" \
        'BEGIN {split(s, f, " "); t = f[12] + f[13]; print t, (ns == "" ? t * 1e9 / hz : ns)}'
}
# kib_of PID FIELD: a Vm* line of /proc/PID/status, in KiB.
kib_of() {
    awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/status"
}

bench_desktop idle "$((minutes * 60 + 30))"
mkdir -p "$HARNESS_DIR/app"
echo "idle-cost: $minutes minutes in the tray, beside xclock and a minimal Qt tray clock ($(bench_machine))"
APP_DIR=$HARNESS_DIR/app bench_start_program
harness_spawn xclock xclock -digital -update 1
xclock_pid=$HARNESS_LAST_PID
# Xt sets no _NET_WM_PID: found by its class.
poll_until 10 xdotool search --onlyvisible --class '^XClock$' >/dev/null || harness_fail "xclock did not come up"
harness_spawn qttray env "${BENCH_APP_ENV[@]}" QT_QPA_PLATFORM=xcb "$QTTRAY"
qttray_pid=$HARNESS_LAST_PID
poll_until 15 tray_icon_of "$qttray_pid" >/dev/null || harness_fail "qttray did not dock"

names=(program xclock qttray)
pids=("$APP_PID" "$xclock_pid" "$qttray_pid")
declare -a ticks0 ns0
for i in "${!names[@]}"; do
    sample=$(cpu_of "${pids[i]}") || harness_fail "${names[i]} is gone"
    read -r "ticks0[$i]" "ns0[$i]" <<<"$sample"
done
started=$(harness_now_ms)
# The idle period is the measurement itself.
sleep $((minutes * 60))
elapsed_s=$(awk -v a="$started" -v b="$(harness_now_ms)" 'BEGIN {printf "%.1f", (b - a) / 1000}')

hz=$(getconf CLK_TCK)
declare -a cpu_ms sched_ms hwm_mb
for i in "${!names[@]}"; do
    sample=$(cpu_of "${pids[i]}") || harness_fail "${names[i]} ended during the idle period"
    read -r ticks ns <<<"$sample"
    cpu_ms[$i]=$(awk -v t="$ticks" -v t0="${ticks0[$i]}" -v hz="$hz" 'BEGIN {printf "%.0f", (t - t0) * 1000 / hz}')
    sched_ms[$i]=$(awk -v n="$ns" -v n0="${ns0[$i]}" 'BEGIN {printf "%.1f", (n - n0) / 1e6}')
    hwm_mb[$i]=$(awk -v k="$(kib_of "${pids[i]}" VmHWM)" 'BEGIN {printf "%.1f", k / 1024}')
    rss_mb=$(awk -v k="$(kib_of "${pids[i]}" VmRSS)" 'BEGIN {printf "%.1f", k / 1024}')
    total_ms=$(awk -v t="$ticks" -v hz="$hz" 'BEGIN {printf "%.0f", t * 1000 / hz}')
    printf 'idle-cost: %-7s CPU in %s s: %s ms (utime+stime), %s ms (schedstat); since start %s ms; peak RSS %s MB, RSS now %s MB\n' \
        "${names[i]}" "$elapsed_s" "${cpu_ms[$i]}" "${sched_ms[$i]}" "$total_ms" "${hwm_mb[$i]}" "$rss_mb"
done
echo "idle-cost: CPU program / xclock = $(bench_ratio "${sched_ms[0]}" "${sched_ms[1]}") (schedstat)," \
    "$(bench_ratio "${cpu_ms[0]}" "${cpu_ms[1]}") (utime+stime); program / qttray = $(bench_ratio "${sched_ms[0]}" "${sched_ms[2]}")"
# The verdict on the scheduler's count: utime+stime is charged in whole clock ticks, by sampling.
cpu_verdict=$(awk -v a="${sched_ms[0]}" -v b="${sched_ms[1]}" 'BEGIN {print (a <= b) ? "met" : "MISSED"}')
bench_summary "idle CPU in ${minutes} min" "${sched_ms[0]} ms (utime+stime ${cpu_ms[0]})" "<= xclock" \
    "xclock ${sched_ms[1]} ms (${cpu_ms[1]}), qttray ${sched_ms[2]} ms (${cpu_ms[2]})" "$cpu_verdict"
bench_summary "idle peak RSS" "${hwm_mb[0]} MB" "<= 45 MB" "xclock ${hwm_mb[1]} MB, qttray ${hwm_mb[2]} MB" \
    "$(bench_at_most "${hwm_mb[0]}" 45)"
