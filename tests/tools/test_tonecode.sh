#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tone decoder against recordings whose content is known: each case assembles a recording
# from tone-coded clips and silences with sox, and checks the names heard and the gaps measured.
#   test_tonecode.sh TONECODE
set -euo pipefail
TONECODE=$(realpath "$1")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-tonecode.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

failures=0
# Gaps are read to within this many ms of what was put in (the clips' own fades take ~0.5 ms).
GAP_TOLERANCE_MS=1.5

# clips DIR RATE CHANNELS FORMAT [MS]: a folder of tone-coded clips in that form.
clips() {
    "$TONECODE" make "$1" --rate "$2" --channels "$3" --format "$4" --ms "${5:-120}" >/dev/null
}
# silence FILE MS RATE CHANNELS
silence() { sox -n -r "$3" -c "$4" -b 16 "$1" trim 0 "$(awk -v ms="$2" 'BEGIN { printf "%.4f", ms / 1000 }')"; }

# check CASE RECORDING "EXPECTED NAMES" "EXPECTED GAPS MS"
check() {
    local case=$1 recording=$2 want_names=$3 want_gaps=$4 out names gaps
    out=$("$TONECODE" decode "$recording")
    names=$(awk '$1 != "gap" && $1 != "gaps" { printf "%s ", $1 }' <<<"$out" | sed 's/ $//')
    gaps=$(awk '$1 == "gap" { printf "%s ", $4 }' <<<"$out" | sed 's/ $//')
    local ok=1
    [ "$names" = "$want_names" ] || ok=0
    if [ "$ok" = 1 ]; then
        ok=$(awk -v got="$gaps" -v want="$want_gaps" -v tol="$GAP_TOLERANCE_MS" 'BEGIN {
            n = split(got, g, " "); m = split(want, w, " ")
            if (n != m) { print 0; exit }
            for (i = 1; i <= n; i++) { d = g[i] - w[i]; if (d < -tol || d > tol) { print 0; exit } }
            print 1 }')
    fi
    if [ "$ok" = 1 ]; then
        echo "PASS $case"
    else
        echo "FAIL $case: names [$names] gaps [$gaps], expected [$want_names] gaps [$want_gaps]"
        echo "$out" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
}

clips s16 22050 1 s16
silence s16-lead.wav 500 22050 1
silence s16-50.wav 50 22050 1
silence s16-15.wav 15 22050 1
sox -n -r 22050 -c 1 -b 16 hum.wav synth 0.1 sine 300

# case                   recording                                                      names                          gaps
sox s16-lead.wav s16/20.wav s16/1.wav s16/chas1.wav s16/20.wav s16/01.wav s16/min3.wav s16-lead.wav gapless.wav
check "gapless phrase"   gapless.wav   "20 1 chas1 20 01 min3"   "0 0 0 0 0"

sox s16-lead.wav s16/10.wav s16-50.wav s16/chas2.wav s16-15.wav s16/0.wav s16/min1.wav s16-lead.wav gaps.wav
check "known gaps"       gaps.wav      "10 chas2 0 min1"         "50 15 0"

sox s16-lead.wav s16/7.wav s16-15.wav s16/7.wav s16/chas2.wav s16-lead.wav dropout.wav
check "dropout in a clip" dropout.wav  "7 7 chas2"               "15 0"

sox s16-lead.wav s16/3.wav hum.wav s16/chas3.wav s16-50.wav s16/min2.wav s16-lead.wav unknown.wav
check "unknown tone"     unknown.wav   "3 ? chas3 min2"          "50"

clips f44 44100 2 float 200
silence f44-lead.wav 300 44100 2
silence f44-30.wav 30 44100 2
sox -V1 f44-lead.wav f44/ring.wav f44-30.wav f44/20.wav f44/12.wav f44-lead.wav float.wav
check "float stereo 44.1 kHz" float.wav "ring 20 12"             "30 0"

for format in u8 ulaw alaw ima_adpcm ms_adpcm; do
    clips "$format" 22050 1 "$format"
    sox -V1 s16-lead.wav "$format/chas1.wav" s16-50.wav "$format/02.wav" s16-lead.wav "$format.wav"
    # ADPCM fills its last block with silence: that tail belongs to the gap.
    tail_ms=$(awk -v d="$(soxi -D "$format/chas1.wav" 2>/dev/null)" 'BEGIN { printf "%.1f", d * 1000 - 120 }')
    check "$format clips"    "$format.wav" "chas1 02"                "$(awk -v t="$tail_ms" 'BEGIN { print 50 + t }')"
done

sox s16-lead.wav s16-lead.wav silence.wav
check "silence only"     silence.wav   ""                        ""

echo "tonecode: $failures failed"
[ "$failures" -eq 0 ]
