#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmark: the memory of the program idling in the tray, beside the smallest Qt tray program.
#
#   bench/idle-memory.sh [--runs N]      (default 5)
#
# Under Xvfb, openbox and trayer, each run starts the real program and bench/tools/qttray side by
# side, waits until both icons are docked and 5 s more, and reads /proc/PID/smaps_rollup of each:
# RSS and private dirty memory (what the process alone has written: its heap, stacks and the
# pages of the libraries it relocated or wrote). Then it clicks the program's icon once (the
# time is said, into no sound server here) and reads the program's figures again 5 s later: a
# press may begin a double-click, so it has the window's fonts and controls made ready, and the
# first sound loads the sound libraries. The binaries are synced to disk first: pages of a file
# written a moment ago still count as dirty in every process that maps them.
# Goal: RSS and private dirty in the tray at most 1.1 x qttray's.
set -u
. "$(dirname "$0")/lib.sh"

runs=$(bench_count_option --runs 5 "$@") || exit 2
bench_need "$PROGRAM" "$QTTRAY"
sync "$PROGRAM" "$QTTRAY" "$BENCH_BUILD"/pelmar-clock-sound.so 2>/dev/null || sync

bench_desktop idle-memory "$((runs * 20 + 30))"
app=$HARNESS_DIR/app
mkdir -p "$app"

# kib PID FIELD: one line of /proc/PID/smaps_rollup, in KiB.
kib() {
    awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/smaps_rollup"
}

echo "idle-memory: $runs runs of the program beside qttray, 5 s after both docked ($(bench_machine))"
: >"$HARNESS_DIR/figures.txt"
for ((i = 1; i <= runs; i++)); do
    APP_DIR=$app bench_start_program
    harness_spawn qttray env "${BENCH_APP_ENV[@]}" QT_QPA_PLATFORM=xcb "$QTTRAY"
    qttray_pid=$HARNESS_LAST_PID
    poll_until 15 tray_icon_of "$qttray_pid" >/dev/null || harness_fail "qttray did not dock"
    # The idle time is the measurement itself.
    sleep 5
    line="$(kib "$APP_PID" Rss) $(kib "$APP_PID" Private_Dirty) $(kib "$qttray_pid" Rss) $(kib "$qttray_pid" Private_Dirty)"
    click_icon "$BENCH_ICON" 1
    sleep 5
    harness_alive "$APP_PID" || harness_fail "the program ended after a click"
    echo "$line $(kib "$APP_PID" Rss) $(kib "$APP_PID" Private_Dirty)" >>"$HARNESS_DIR/figures.txt"
    harness_stop_pid "$qttray_pid"
    harness_stop_pid "$APP_PID"
done

# column N: the median of that column, in KiB.
column() {
    cut -d' ' -f"$1" "$HARNESS_DIR/figures.txt" | bench_stats | cut -d' ' -f2
}
mb() { awk -v k="$1" 'BEGIN {printf "%.2f\n", k / 1024}'; }
rss=$(column 1)
dirty=$(column 2)
qt_rss=$(column 3)
qt_dirty=$(column 4)
rss_ratio=$(bench_ratio "$rss" "$qt_rss")
dirty_ratio=$(bench_ratio "$dirty" "$qt_dirty")
read -r rss dirty qt_rss qt_dirty clicked_rss clicked_dirty <<<"$(mb "$rss") $(mb "$dirty") $(mb "$qt_rss") \
    $(mb "$qt_dirty") $(mb "$(column 5)") $(mb "$(column 6)")"
echo "idle-memory: medians of $runs runs, MB: program RSS $rss, private dirty $dirty;" \
    "qttray RSS $qt_rss, private dirty $qt_dirty"
echo "idle-memory: program / qttray: RSS $rss_ratio, private dirty $dirty_ratio"
echo "idle-memory: program after one click on its icon: RSS $clicked_rss MB, private dirty $clicked_dirty MB"
bench_summary "idle RSS in the tray" "$rss MB" "<= 1.1 x qttray" "qttray $qt_rss MB ($rss_ratio x)" \
    "$(bench_at_most "$rss_ratio" 1.1)"
bench_summary "idle private dirty in the tray" "$dirty MB" "<= 1.1 x qttray" "qttray $qt_dirty MB ($dirty_ratio x)" \
    "$(bench_at_most "$dirty_ratio" 1.1)"
