#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmark: exact seconds in the window title.
#
#   bench/exact-seconds.sh [--minutes N]      (default 5)
#
# The real program with every option off; its window opened by a double-click on the tray icon.
# Its title ("Pelmar-Clock v2.0      Time:HH:MM:SS") is followed for N minutes by
# bench/tools/xwatch, which reads it every 10 ms and also takes each PropertyNotify of
# _NET_WM_NAME as it arrives. For each change: how long after the start of the second it shows
# the change appeared; over all changes: seconds skipped or shown twice.
# Goal: none skipped or repeated, p95 within 30 ms (taken from the 10 ms polling).
set -u
. "$(dirname "$0")/lib.sh"

minutes=$(bench_count_option --minutes 5 "$@") || exit 2
bench_need "$PROGRAM" "$XWATCH"

bench_desktop seconds "$((minutes * 60 + 30))"
mkdir -p "$HARNESS_DIR/app"
echo "exact-seconds: title followed for $minutes minutes ($(bench_machine))"
APP_DIR=$HARNESS_DIR/app bench_start_program
bench_open_window
"$XWATCH" title "$BENCH_WIN" $((minutes * 60)) --poll-ms 10 >"$HARNESS_DIR/title.txt" ||
    harness_fail "xwatch title (did the window go away?)"

for source in poll event; do
    line=$(grep "^$source changes" "$HARNESS_DIR/title.txt")
    read -r _ _ changes _ skipped _ repeated _ p50 _ p95 _ max <<<"$line"
    printf 'exact-seconds: %-5s changes %s  skipped %s  repeated %s  after the boundary: p50 %s ms  p95 %s ms  max %s ms\n' \
        "$source" "$changes" "$skipped" "$repeated" "$p50" "$p95" "$max"
    eval "${source}_p95=$p95 ${source}_skipped=$skipped ${source}_repeated=$repeated"
done
# A change may show the second before the one that has begun (the clock read too early): those
# appear as delays of a second or more.
late=$(awk '$1 == "poll" && $2 != "changes" && $3 >= 1000' "$HARNESS_DIR/title.txt" | wc -l)
echo "exact-seconds: changes that showed a second already over (seen 1 s or more after it began): $late"
verdict=$(bench_at_most "$poll_p95" 30)
[ "$poll_skipped" = 0 ] && [ "$poll_repeated" = 0 ] || verdict=MISSED
bench_summary "exact seconds, p95 (skipped/repeated)" "$poll_p95 ms ($poll_skipped/$poll_repeated)" \
    "<= 30 ms (0/0)" "PropertyNotify $event_p95 ms ($event_skipped/$event_repeated)" "$verdict"
