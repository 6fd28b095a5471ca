#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmark: the silence between the clips of a phrase on Windows (under Wine), the program's
# wave-out chain against plain PlaySound(SND_FILENAME | SND_SYNC) calls, in the same run.
#
#   bench/win32-gap.sh [--phrases N]      (default 40)
#
# Tone-coded clips of 120 ms are played as the phrase "1 chas1 30 5 min3" N times by each way,
# on a private sound server through Wine's pulse driver, and the recording decoded back into
# clips. Prints p50, p95 and max of the gaps inside the phrases, and the clips that were lost.
# Needs the Windows programs of the Linux build's win32 tests (build/win64, made by `./dev build`).
set -u
. "$(dirname "$0")/lib.sh"

phrases=$(bench_count_option --phrases 40 "$@") || exit 2
PLAY_CLIPS=$BENCH_BUILD/win64/tests/win32/programs/play_clips.exe
[ -f "$PLAY_CLIPS" ] || {
    echo "bench: $PLAY_CLIPS is missing; build first (cmake --build $BENCH_BUILD)" >&2
    exit 1
}
bench_need "$TONECODE"
. "$BENCH_ROOT/tests/harness/wine.sh"

HARNESS_DEADLINE_S=$((phrases * 4 + 120))
harness_init bench-win32-gap || exit 1
sound_start || harness_fail "sound_start"
wine_start || harness_fail "wine_start"
"$TONECODE" make "$HARNESS_DIR/WAV" --ms 120 1 chas1 30 5 min3 >/dev/null || harness_fail "tonecode make"
phrase=(1 chas1 30 5 min3)

# measure LABEL [--plain]: plays the phrases, prints "LABEL COUNT P50 P95 MAX LOST".
measure() {
    local label=$1
    shift
    local rec=$HARNESS_DIR/$label.wav
    recording_start "$rec" || harness_fail "recording_start"
    WINE_CWD=$HARNESS_DIR wine_run "$PLAY_CLIPS" "$@" --repeat "$phrases" --pause 400 "${phrase[@]}" \
        >"$HARNESS_DIR/log/$label.txt" 2>&1 || harness_fail "play_clips $label"
    record_stop 300
    local decoded stats heard
    decoded=$("$TONECODE" decode "$rec") || harness_fail "tonecode decode"
    heard=$(awk '$1 != "gap" && $1 != "gaps" && $1 != "?"' <<<"$decoded" | wc -l)
    # Gaps inside a phrase only: the one after its last clip is the pause.
    stats=$(awk '$1 == "gap" && $2 != "min3" {print $4}' <<<"$decoded" | bench_stats)
    echo "$label $stats $((phrases * ${#phrase[@]} - heard))"
}

echo "gap between clips under Wine, $phrases phrases of ${#phrase[@]} clips of 120 ms each way"
printf '%-10s %6s %8s %8s %8s %6s\n' way gaps p50_ms p95_ms max_ms lost
for way in waveout plain; do
    if [ "$way" = plain ]; then
        line=$(measure "$way" --plain)
    else
        line=$(measure "$way")
    fi
    read -r label count p50 p95 max lost <<<"$line"
    printf '%-10s %6s %8s %8s %8s %6s\n' "$label" "$count" "$p50" "$p95" "$max" "$lost"
    eval "${way}_p95=\$p95 ${way}_lost=\$lost"
done
# shellcheck disable=SC2154 # set by the eval above
bench_summary "win32-gap.sh (Wine)" "gap p95 $waveout_p95 ms, $waveout_lost lost" "p95 <= 5 ms, none lost" \
    "PlaySound p95 $plain_p95 ms, $plain_lost lost" \
    "$([ "$(bench_at_most "$waveout_p95" 5)" = met ] && [ "$waveout_lost" = 0 ] && echo met || echo MISSED)"
