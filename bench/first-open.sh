#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmark: how long the window takes to open the first time after a start, and again later.
#
#   bench/first-open.sh [--runs N]      (default 10)
#
# Under Xvfb, openbox and trayer, each run starts the real program in the tray, waits for its
# icon, and has bench/tools/xwatch double-click it (xdotool: press and release, 100 ms, press and
# release; `xdotool click` would wait 100 ms after each click) and time
# from just before the double-click to the window mapped and to its content drawn (read back
# until it has not changed for 0.5 s). Then the window is minimised into the tray and opened
# the same way a second time: the reference, in the same run, for a window that has been on
# screen before. The figures count from the double-click's second press (the trigger's end).
# Then as many runs open the window of a fresh clock by starting the program again (the way of
# a menu entry while the clock runs), timed from the second start's exec.
set -u
. "$(dirname "$0")/lib.sh"

runs=$(bench_count_option --runs 10 "$@") || exit 2
bench_need "$PROGRAM" "$XWATCH"

bench_desktop first-open "$((runs * 12 + 30))"
app=$HARNESS_DIR/app
mkdir -p "$app"

# opened_ms: one double-click on the program's icon; "MAPPED DRAWN", from the second press.
opened_ms() {
    "$XWATCH" open "$APP_PID" Pelmar-Clock 0.5 15 -- xdotool mousemove --window "$BENCH_ICON" 11 11 \
        mousedown 1 mouseup 1 sleep 0.1 mousedown 1 mouseup 1 |
        awk '$1 == "open" {printf "%.1f %.1f\n", $5 - $3, $7 - $3}'
}

# by_second_start_ms: a second start of the program; "MAPPED DRAWN", from its exec.
by_second_start_ms() {
    (cd "$app" && exec "$XWATCH" open "$APP_PID" Pelmar-Clock 0.5 15 -- env "${BENCH_APP_ENV[@]}" \
        QT_QPA_PLATFORM=xcb "$PROGRAM") | awk '$1 == "open" {printf "%.1f %.1f\n", $5, $7}'
}

echo "first-open: $runs starts, each opened twice, then $runs opened by a second start ($(bench_machine))"
: >"$HARNESS_DIR/first.txt"
: >"$HARNESS_DIR/again.txt"
: >"$HARNESS_DIR/second-start.txt"
for ((i = 1; i <= runs; i++)); do
    APP_DIR=$app bench_start_program
    # The clock idles in the tray for a moment first, as it does before anyone opens it.
    sleep 1
    read -r mapped drawn <<<"$(opened_ms)"
    [ -n "${drawn:-}" ] || harness_fail "the window did not open (run $i)"
    echo "$drawn $mapped" >>"$HARNESS_DIR/first.txt"
    win=$(poll_until 5 window_of "$APP_PID" '^Pelmar-Clock') || harness_fail "no window (run $i)"
    xdotool windowminimize "$win" || harness_fail "xdotool windowminimize"
    poll_until 5 bash -c "! xwininfo -id $win | grep -q IsViewable" >/dev/null ||
        harness_fail "the window did not go into the tray (run $i)"
    sleep 0.5
    read -r mapped drawn <<<"$(opened_ms)"
    [ -n "${drawn:-}" ] || harness_fail "the window did not open again (run $i)"
    echo "$drawn $mapped" >>"$HARNESS_DIR/again.txt"
    harness_stop_pid "$APP_PID"
done
for ((i = 1; i <= runs; i++)); do
    APP_DIR=$app bench_start_program
    sleep 1
    read -r mapped drawn <<<"$(by_second_start_ms)"
    [ -n "${drawn:-}" ] || harness_fail "a second start did not open the window (run $i)"
    echo "$drawn $mapped" >>"$HARNESS_DIR/second-start.txt"
    harness_stop_pid "$APP_PID"
done

read -r n p50 p95 max <<<"$(cut -d' ' -f1 "$HARNESS_DIR/first.txt" | bench_stats)"
read -r _ m50 m95 _ <<<"$(cut -d' ' -f2 "$HARNESS_DIR/first.txt" | bench_stats)"
read -r _ r50 r95 rmax <<<"$(cut -d' ' -f1 "$HARNESS_DIR/again.txt" | bench_stats)"
echo "first-open: first open  runs $n  drawn p50 $p50 ms  p95 $p95 ms  max $max ms  (mapped p50 $m50, p95 $m95 ms)"
echo "first-open: opened again runs $n  drawn p50 $r50 ms  p95 $r95 ms  max $rmax ms"
read -r _ s50 s95 smax <<<"$(cut -d' ' -f1 "$HARNESS_DIR/second-start.txt" | bench_stats)"
echo "first-open: p50 first / again = $(bench_ratio "$p50" "$r50")"
echo "first-open: by a second start runs $n  drawn p50 $s50 ms  p95 $s95 ms  max $smax ms (from its exec)"
bench_summary "first open of the window, drawn, p95" "$p95 ms" "no slower than before" "opened again $r95 ms" "-"
bench_summary "first open by a second start, drawn, p95" "$s95 ms" "no slower than before" "-" "-"
