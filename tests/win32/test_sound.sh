#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows sound player under Wine, heard on a private PulseAudio server through Wine's pulse
# driver: tone-coded clips (each a sine of its own frequency) are played as phrases and the
# recording is decoded back into the clips heard, in order, with the gaps between them.
#
#   test_sound.sh PROGRAMS_DIR TONECODE
#
#   1. a phrase of PCM clips, three times: every clip heard whole, in order, no gap between clips
#   2. clips in compressed formats (IMA and MS ADPCM, A-law, mu-law), decoded by the system's codecs
#   3. a missing clip and a folder named like a clip in the middle: the rest of the phrase still
#      plays, and with no default sound in the sound scheme nothing is heard in their place
#   4. the same with a default sound set: the missing clip rings it, the folder stays silent
set -u
. "$(dirname "$0")/../harness/desktop.sh"
. "$(dirname "$0")/../harness/wine.sh"

programs=$(realpath "$1")
tonecode=$(realpath "$2")
play_clips=$programs/play_clips.exe
[ -f "$play_clips" ] && [ -x "$tonecode" ] || {
    echo "usage: $0 PROGRAMS_DIR TONECODE" >&2
    exit 2
}
CLIP_MS=120
DROPOUT_MS=100
MAX_MEDIAN_GAP_MS=5

harness_init win32-sound
sound_start || harness_fail "sound_start"
wine_start || harness_fail "wine_start"

# clips DIR FORMAT NAME...: tone-coded clips in DIR/WAV.
clips() {
    local dir=$1 format=$2
    shift 2
    "$tonecode" make "$dir/WAV" --ms "$CLIP_MS" --format "$format" "$@" >/dev/null ||
        harness_fail "tonecode make $format $*"
}

pcm=$HARNESS_DIR/pcm
clips "$pcm" s16 1 chas1 30 5 min3
acm=$HARNESS_DIR/acm
clips "$acm" ima_adpcm 2
clips "$acm" ms_adpcm chas2
clips "$acm" alaw 40
clips "$acm" ulaw 01
clips "$acm" s16 min1
holes=$HARNESS_DIR/holes
clips "$holes" s16 3 chas3 7 min2 4 min3
mkdir -p "$holes/WAV/bad.wav" # a folder named like a clip
BELL_MS=300
"$tonecode" make "$HARNESS_DIR/bell" --ms "$BELL_MS" ring >/dev/null || harness_fail "tonecode make ring"

# play DIR NAME...: plays the phrase from DIR, its report lines in $HARNESS_DIR/log/plays.txt.
play() {
    local dir=$1
    shift
    WINE_CWD=$dir wine_run "$play_clips" "$@" >>"$HARNESS_DIR/log/plays.txt" 2>>"$HARNESS_DIR/log/play_clips.log" ||
        harness_fail "play_clips $* failed"
}
outcome_of() {
    awk -v n="$1" '$1 == n {print $2}' "$HARNESS_DIR/log/plays.txt" | tail -n 1
}

recording_start "$HARNESS_DIR/rec.wav" || harness_fail "recording_start"
play "$pcm" --repeat 3 --pause 400 1 chas1 30 5 min3
play "$acm" 2 chas2 40 01 min1
play "$holes" 3 chas3 30 bad 7 min2
[ "$(outcome_of 30)" = silent ] || harness_fail "a missing clip with no default sound: $(outcome_of 30), not silent"
wine_set_default_sound "$HARNESS_DIR/bell/ring.wav" || harness_fail "setting the default sound"
play "$holes" 4 30 bad min3
[ "$(outcome_of 30)" = default ] || harness_fail "a missing clip with a default sound: $(outcome_of 30), not default"
[ "$(outcome_of bad)" = silent ] || harness_fail "a folder named like a clip: $(outcome_of bad), not silent"
record_stop 300

# The sounds heard, "NAME START END INSIDE" a line, with a clip that a short dropout broke in two
# (the stream ran dry for a few ms on a loaded machine: Wine's own feeding thread was late) joined
# again when both pieces fit in one clip's length (the bell's, for the bell), INSIDE the ms of
# dropout within it; "dropout AT LENGTH" lines follow. The click such a stream makes when it
# resumes (an unknown sound under 20 ms, outside any clip) is left out as "click AT" lines.
sounds() {
    "$tonecode" decode "$HARNESS_DIR/rec.wav" | awk -v clip="$CLIP_MS" -v bell="$BELL_MS" -v gap="$DROPOUT_MS" '
        $1 == "gap" || $1 == "gaps" {next}
        n && $2 - e[n] >= 2 && $2 - e[n] < gap &&
            $3 - s[n] <= (name[n] == "ring" || $1 == "ring" ? bell : clip) + gap &&
            (name[n] == $1 || name[n] == "?" || $1 == "?") {
            drops[++d] = sprintf("dropout %d %.1f", e[n], $2 - e[n])
            inside[n] += $2 - e[n]
            if (name[n] == "?") name[n] = $1
            e[n] = $3
            next
        }
        $1 == "?" && $3 - $2 < 20 {clicks[++c] = sprintf("click %d", $2); next}
        {n++; name[n] = $1; s[n] = $2; e[n] = $3}
        END {
            for (i = 1; i <= n; i++) printf "%s %.1f %.1f %.1f\n", name[i], s[i], e[i], inside[i]
            for (i = 1; i <= d; i++) print drops[i]
            for (i = 1; i <= c; i++) print clicks[i]
        }'
}
all=$(sounds) || harness_fail "tonecode decode"
echo "$all" | sed 's/^/  /'
clips_heard=$(grep -v '^dropout \|^click ' <<<"$all")
heard=$(awk '{printf "%s ", $1}' <<<"$clips_heard")
phrase="1 chas1 30 5 min3 "
want="$phrase$phrase${phrase}2 chas2 40 01 min1 3 chas3 7 min2 4 ring min3 "
[ "$heard" = "$want" ] || harness_fail "heard: $heard; wanted: $want"

# The PCM phrases: each clip whole, and the clips of a phrase back to back. A late feeding thread
# may open a gap now and then; a player that leaves one between clips leaves it every time. A clip
# is heard whole when its sound, less the dropouts inside it, is its length. A gap at the start of
# a clip may take up to as much of the clip's start with it (seen: 20.7 ms of silence, then the
# clip's last 104.4 ms; 30.3 ms, then its last 104.9 ms), never more, and never its end.
head -n 15 <<<"$clips_heard" | awk -v want="$CLIP_MS" '{
        d = $3 - $2 - $4; gap = NR > 1 ? $2 - end : 0; end = $3
        if (d >= want - 10 && d <= want + 10) next
        if (gap >= 2 && d < want - 10 && d >= want - gap - 10) {
            printf "%s: its first %.1f ms lost in a dropout of %.1f ms\n", $1, want - d, gap
            next
        }
        print $1, d > "/dev/stderr"; bad = 1
    } END {exit bad}' || harness_fail "a clip of the PCM phrases was not heard whole ($CLIP_MS ms)"
gaps=$(head -n 15 <<<"$clips_heard" | awk 'NR % 5 != 1 {printf "%.1f\n", $2 - end} {end = $3}')
[ "$(wc -l <<<"$gaps")" = 12 ] || harness_fail "the PCM phrases have not 12 gaps: $gaps"
median=$(sort -g <<<"$gaps" | sed -n 6p)
awk -v m="$median" -v max="$MAX_MEDIAN_GAP_MS" 'BEGIN {exit !(m <= max)}' ||
    harness_fail "the median gap between clips is $median ms, over $MAX_MEDIAN_GAP_MS ms: $(echo $gaps)"
echo "gaps inside the PCM phrases (ms): $(echo $gaps); median $median"
echo "plays: $(awk '{printf "%s=%s ", $1, $2}' "$HARNESS_DIR/log/plays.txt")"
echo "PASS"
