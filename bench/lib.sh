# SPDX-License-Identifier: MIT
# Shared by the benchmarks: where the built program and tools are, a private desktop, statistics
# and the summary line that bench/run-all collects. Source this file.
#
# The build folder is $PELMAR_BUILD_DIR, default build/ (the dev preset that ./dev bench builds).
# Everything a benchmark starts is stopped by its pid by the harness (tests/harness/desktop.sh);
# its files live in the harness's scratch dir, kept with KEEP_ARTIFACTS=1.

BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BENCH_ROOT=$(dirname "$BENCH_DIR")
# Made absolute: several benchmarks start their programs from a scratch folder.
BENCH_BUILD=$(realpath -m "${PELMAR_BUILD_DIR:-$BENCH_ROOT/build}")
PROGRAM=$BENCH_BUILD/pelmar-clock
TONECODE=$BENCH_BUILD/tests/tools/tonecode
XWATCH=$BENCH_BUILD/bench/xwatch
MINUTECLICK=$BENCH_BUILD/bench/minuteclick
QTTRAY=$BENCH_BUILD/bench/qttray

# shellcheck source=../tests/harness/desktop.sh
. "$BENCH_ROOT/tests/harness/desktop.sh"

# The program's time text is read back from its title: keep it H:MM:SS whatever the caller's locale.
BENCH_APP_ENV=(LC_ALL=C.UTF-8)

# bench_need FILE...
#   Fails unless every FILE is an executable (the build folder has been built).
bench_need() {
    local f
    for f in "$@"; do
        if [ ! -x "$f" ]; then
            echo "bench: $f is missing; build first (cmake --build $BENCH_BUILD)" >&2
            exit 1
        fi
    done
}

# bench_desktop NAME EXPECTED_S
#   harness_init NAME, then Xvfb, a session bus, openbox and trayer. The harness's watchdog ends
#   a benchmark that runs past twice EXPECTED_S and two minutes more.
bench_desktop() {
    HARNESS_DEADLINE_S=$(($2 * 2 + 120))
    harness_init "bench-$1" || exit 1
    x_start || harness_fail "x_start"
    bus_start || harness_fail "bus_start"
    wm_start || harness_fail "wm_start"
    tray_start || harness_fail "tray_start"
}

# bench_stats
#   Reads numbers, one a line, and prints "COUNT P50 P95 MAX" (nearest rank, as tonecode does).
bench_stats() {
    sort -g | awk '{v[NR] = $1}
        END {
            if (NR == 0) {print 0, "-", "-", "-"; exit}
            r50 = int(0.5 * NR + 0.999999); r95 = int(0.95 * NR + 0.999999)
            if (r50 < 1) r50 = 1; if (r95 < 1) r95 = 1
            printf "%d %.1f %.1f %.1f\n", NR, v[r50], v[r95], v[NR]
        }'
}

# bench_at_most VALUE LIMIT
#   Prints "met" when VALUE <= LIMIT, "MISSED" otherwise (also for a value that is not a number).
bench_at_most() {
    awk -v v="$1" -v l="$2" 'BEGIN {print (v ~ /^-?[0-9.]+$/ && v + 0 <= l + 0) ? "met" : "MISSED"}'
}

# bench_ratio A B
#   A / B with two decimals, or "-" when B is zero or not a number.
bench_ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {if (b ~ /^-?[0-9.]+$/ && b + 0 != 0) printf "%.2f\n", a / b; else print "-"}'
}

# bench_summary BENCHMARK FIGURE GOAL REFERENCE VERDICT
#   The line bench/run-all gathers into its table; fields are separated by " | ".
bench_summary() {
    echo "SUMMARY | $1 | $2 | $3 | $4 | $5"
}

# bench_machine
#   One line: CPU count and model, load average.
bench_machine() {
    local model
    model=$(awk -F': *' '/^model name/ {print $2; exit}' /proc/cpuinfo)
    echo "nproc $(nproc), CPU ${model:-unknown}, load $(cut -d' ' -f1-3 /proc/loadavg)"
}

# bench_positive_int NAME VALUE
#   Fails with a usage message unless VALUE is a whole number >= 1.
bench_positive_int() {
    if ! [[ $2 =~ ^[0-9]+$ ]] || [ "$2" -lt 1 ]; then
        echo "bench: $1 wants a whole number >= 1, not '$2'" >&2
        exit 2
    fi
}

# bench_count_option OPTION DEFAULT [ARGS...]
#   Each benchmark takes one option, a count (--minutes, --phrases, --runs): prints its value
#   from ARGS, or DEFAULT when it is not given; fails with a usage message on anything else.
bench_count_option() {
    local option=$1 value=$2 script=${0##*/}
    shift 2
    while [ $# -gt 0 ]; do
        if [ "$1" = "$option" ] && [ $# -ge 2 ]; then
            value=$2
            shift 2
        else
            echo "usage: $script [$option N]" >&2
            exit 2
        fi
    done
    bench_positive_int "$option" "$value"
    echo "$value"
}

# bench_tone_clips DIR [MS]
#   DIR/WAV with the 33 tone-coded clips (tonecode), each MS (default 120) ms of one frequency,
#   no silence.
bench_tone_clips() {
    mkdir -p "$1/WAV" && "$TONECODE" make "$1/WAV" --ms "${2:-120}" >/dev/null || harness_fail "tonecode make"
}

# bench_clip_edges DIR
#   One line per clip of DIR/WAV: "NAME LEAD_MS TRAIL_MS HEARD_MS", the silence at the clip's own
#   start and end (to be taken off a gap) and how long its sound is heard when played whole.
bench_clip_edges() {
    local f name length
    for f in "$1"/WAV/*.wav; do
        name=$(basename "$f" .wav)
        length=$(soxi -D "$f") || harness_fail "soxi $f"
        "$TONECODE" decode "$f" | awk -v n="$name" -v len="$length" '
            $1 != "gap" && $1 != "gaps" {if (first == "") first = $2; last = $3}
            END {if (first == "") first = last = 0; printf "%s %.2f %.2f %.2f\n", n, first, len * 1000 - last, last - first}'
    done
}
# bench_gaps_of EDGES DECODED
#   One line per gap inside a phrase (a phrase ends with its minute word), in ms beyond the
#   clips' own silence; then "phrases N malformed M unknown U". The words of each phrase go to
#   stderr, one phrase a line.
bench_gaps_of() {
    awk '
        FNR == NR {lead[$1] = $2; trail[$1] = $3; next}
        $1 == "gap" || $1 == "gaps" {next}
        $1 == "?" {unknown++; prev = ""; words = ""; next}
        {
            if (prev != "" && prev !~ /^min/) print $2 - prevEnd - trail[prev] - lead[$1]
            words = words == "" ? $1 : words " " $1
            if ($1 ~ /^min/) {
                phrases++
                if (words !~ /^[0-9]+( [0-9]+)? chas[123] [0-9]+( [0-9]+)? min[123]$/) malformed++
                print words >"/dev/stderr"
                words = ""
            }
            prev = $1; prevEnd = $3
        }
        END {printf "phrases %d malformed %d unknown %d\n", phrases, malformed, unknown}
    ' "$1" "$2"
}
# bench_holes_of EDGES DECODED
#   Sounds heard in pieces: a stretch of no clip's tone ("?"), or a clip heard shorter than it is
#   (a hole inside it splits it in two, or cuts its start or end) by more than 3 ms. Phrases are
#   told apart by at least 300 ms of silence. Prints "phrases N holed H broken B", then one line
#   per broken sound: "at MS NAME HEARD_MS".
bench_holes_of() {
    awk '
        FNR == NR {heard[$1] = $4; next}
        $1 == "gap" || $1 == "gaps" || NF != 3 {next}
        {
            if (n == 0 || $2 - last >= 300) {phrases++; holed_now = 0}
            n++; last = $3
            broken = $1 == "?" || $3 - $2 < heard[$1] - 3
            if (broken) {
                total++
                if (!holed_now) {holed++; holed_now = 1}
                lines = lines sprintf("at %.1f %s %.1f\n", $2, $1, $3 - $2)
            }
        }
        END {printf "phrases %d holed %d broken %d\n%s", phrases, holed, total, lines}
    ' "$1" "$2"
}
# bench_full_load
#   One busy loop per core, at normal priority, for the rest of the benchmark (stopped by pid
#   with everything else).
bench_full_load() {
    local i
    for ((i = 0; i < $(nproc); i++)); do
        harness_spawn "busy$i" sh -c 'while :; do :; done'
    done
}
# bench_paplay_chain DIR LATENCY_MS PHRASES_FILE
#   Plays each phrase of PHRASES_FILE (its words, one phrase a line) clip by clip from DIR/WAV,
#   one paplay call each at LATENCY_MS ("-": paplay's default), 0.3 s of quiet after each phrase. Prints one line per
#   phrase: "VOLUNTARY INVOLUNTARY CPU_MS", the context switches and CPU time of its paplay calls.
bench_paplay_chain() {
    /usr/bin/python3 - "$@" <<'PY'
import resource, subprocess, sys, time
folder, latency, phrases = sys.argv[1:4]
def used():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_nvcsw, r.ru_nivcsw, (r.ru_utime + r.ru_stime) * 1000
for line in open(phrases):
    before = used()
    for clip in line.split():
        latency_option = [] if latency == "-" else [f"--latency-msec={latency}"]
        subprocess.run(["paplay", *latency_option, f"{folder}/WAV/{clip}.wav"], check=True)
    after = used()
    print(after[0] - before[0], after[1] - before[1], f"{after[2] - before[2]:.2f}", flush=True)
    time.sleep(0.3)
PY
}
# bench_task_totals PID
#   "VOLUNTARY INVOLUNTARY CPU_MS" of the process PID so far, summed over its threads (context
#   switches from /proc/PID/task/*/status, CPU time from the scheduler's own count).
bench_task_totals() {
    local task v=0 i=0 ns=0 a b c
    for task in /proc/"$1"/task/*; do
        read -r a b < <(awk '/^voluntary_ctxt_switches/ {v = $2} /^nonvoluntary_ctxt_switches/ {i = $2}
            END {print v, i}' "$task/status" 2>/dev/null) || continue
        read -r c _ <"$task/schedstat" 2>/dev/null || c=0
        v=$((v + a)) i=$((i + b)) ns=$((ns + c))
    done
    echo "$v $i $(awk -v ns="$ns" 'BEGIN {printf "%.2f", ns / 1e6}')"
}
# bench_open_window
#   Double-clicks the program's tray icon ($BENCH_ICON) and waits for its window; sets BENCH_WIN.
bench_open_window() {
    dblclick_icon "$BENCH_ICON"
    BENCH_WIN=$(poll_until 10 window_of "$APP_PID" '^Pelmar-Clock') || harness_fail "the window did not open"
}

# bench_start_program [NAME=VALUE...]
#   The program from APP_DIR in the tray; waits for its icon and sets BENCH_ICON.
bench_start_program() {
    app_start "$PROGRAM" "${BENCH_APP_ENV[@]}" "$@"
    BENCH_ICON=$(tray_icon_of "$APP_PID") || harness_fail "no tray icon for the program"
}
