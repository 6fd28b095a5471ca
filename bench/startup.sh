#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmark: start-up, from exec to the icon docked in the tray.
#
#   bench/startup.sh [--runs N]      (default 20)
#
# Under Xvfb, openbox and trayer, bench/tools/xwatch starts the real program (from a scratch
# folder, as a user's autostart would) and takes the time from just before the exec to the moment
# a window with the program's _NET_WM_PID is mapped inside trayer's panel, from the panel's
# X events; then it ends the program and waits for the icon to leave. One first run warms the
# caches and is shown apart. Each run of the program is followed by one of bench/tools/qttray,
# the smallest Qt tray program, as the reference for what Qt itself takes.
# Goal: p95 <= 300 ms, and p50 at most 1.2 x qttray's.
set -u
. "$(dirname "$0")/lib.sh"

runs=$(bench_count_option --runs 20 "$@") || exit 2
bench_need "$PROGRAM" "$XWATCH" "$QTTRAY"

bench_desktop startup "$((runs * 3 + 30))"
app=$HARNESS_DIR/app
mkdir -p "$app"

# docked_ms BINARY: one start, "CHILD_MS MAPPED_MS" on success. What the program says goes to
# the log the diagnostics show.
docked_ms() {
    (cd "$app" && exec env "${BENCH_APP_ENV[@]}" QT_QPA_PLATFORM=xcb "$XWATCH" dock "$TRAY_PANEL" 15 -- "$1") \
        2>>"$HARNESS_DIR/log/app.log" | awk '$1 == "dock" {print $5, $7}'
}

echo "startup: $runs runs of the program, each followed by one of qttray ($(bench_machine))"
read -r _ cold <<<"$(docked_ms "$PROGRAM")"
[ -n "${cold:-}" ] || harness_fail "the program did not dock"
: >"$HARNESS_DIR/program.txt"
: >"$HARNESS_DIR/qttray.txt"
for ((i = 1; i <= runs; i++)); do
    for which in program qttray; do
        binary=$PROGRAM
        [ "$which" = qttray ] && binary=$QTTRAY
        read -r child mapped <<<"$(docked_ms "$binary")"
        [ -n "${mapped:-}" ] || harness_fail "$which did not dock (run $i)"
        echo "$mapped $child" >>"$HARNESS_DIR/$which.txt"
    done
done

read -r n p50 p95 max <<<"$(cut -d' ' -f1 "$HARNESS_DIR/program.txt" | bench_stats)"
read -r _ r50 r95 rmax <<<"$(cut -d' ' -f1 "$HARNESS_DIR/qttray.txt" | bench_stats)"
read -r _ c50 _ _ <<<"$(cut -d' ' -f2 "$HARNESS_DIR/program.txt" | bench_stats)"
echo "startup: first (cold) run $cold ms"
echo "startup: program runs $n  p50 $p50 ms  p95 $p95 ms  max $max ms  (first inside the panel, unmapped: p50 $c50 ms)"
echo "startup: qttray  runs $n  p50 $r50 ms  p95 $r95 ms  max $rmax ms"
ratio=$(bench_ratio "$p50" "$r50")
echo "startup: p50 program / qttray = $ratio"
bench_summary "start-up to docked icon, p95" "$p95 ms" "<= 300 ms" "qttray $r95 ms" "$(bench_at_most "$p95" 300)"
bench_summary "start-up to docked icon, p50" "$p50 ms" "<= 1.2 x qttray" "qttray $r50 ms ($ratio x)" \
    "$(bench_at_most "$ratio" 1.2)"
