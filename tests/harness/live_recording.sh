# SPDX-License-Identifier: MIT
# Reading a recording while it is still being made: how far it has got and which clips and
# phrases have been heard so far. Source after desktop.sh; call live_recording_init once the
# recorder runs.
#
#   live_recording_init REC TONECODE   remember the file and the decoder; reads the header size
#   rec_pos                            milliseconds recorded so far
#   recorded_ms FILE                   the same for any recording of the harness, no init needed
#   heard                              the sounds so far: "NAME START_MS END_MS" ("?" for no clip)
#   _phrase_done FROM_MS               succeeds once a phrase begun at or after FROM_MS is over
#                                      (600 ms of silence after it), printing its sounds
#   is_phrase                          reads heard's lines: succeeds for 4 to 6 clips, no unknown
#                                      sound (but a dropout's click), an hour word among them and
#                                      a minute word last

live_recording_init() {
    REC=$1
    tonecode=$2
    REC_HEADER=$(rec_tool header "$REC")
}

# What has been recorded so far as a finished WAV (the recorder writes the header's sizes only
# when it stops), or the size of the header.
rec_tool() {
    python3 - "$@" <<'PY'
import struct, sys, wave
def data_of(path):
    raw = open(path, 'rb').read()
    i = raw.find(b'data', 12)
    if i < 0:
        return b''
    data = raw[i + 8:]
    return data[:len(data) - len(data) % 2]
what, path = sys.argv[1], sys.argv[2]
if what == 'header':
    i = open(path, 'rb').read(4096).find(b'data', 12)
    sys.exit(1) if i < 0 else print(i + 8)
else:
    data = data_of(path)
    with wave.open(sys.argv[3], 'wb') as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(22050)
        out.writeframes(data)
PY
}

# The recorder writes its header once, at the start: from then on the file's size alone tells
# how much has been recorded (about 10-20 ms behind the sound, the recorder's latency).
rec_pos() {
    local size
    size=$(stat -c %s "$REC") || return 1
    echo $(((size - REC_HEADER) * 500 / 22050))
}

recorded_ms() {
    local header size
    header=$(rec_tool header "$1") && size=$(stat -c %s "$1") || return 1
    echo $(((size - header) * 500 / 22050))
}

# Prints the sounds heard so far ("NAME START_MS END_MS", "?" for no clip), in order.
heard() {
    rec_tool snapshot "$REC" "$HARNESS_DIR/snap.wav" &&
        "$tonecode" decode "$HARNESS_DIR/snap.wav" | join_dropouts | awk '{printf "%s %d %d\n", $1, $2, $3}'
}

# Succeeds once a phrase that began at or after FROM_MS is over (600 ms of silence after it),
# printing its sounds.
_phrase_done() {
    local from=$1 sounds pos last_end
    sounds=$(heard | awk -v f="$from" '$2 + 0 >= f + 0') || return 1
    [ -n "$sounds" ] || return 1
    pos=$(rec_pos)
    last_end=$(tail -n 1 <<<"$sounds" | awk '{print $3}')
    [ "$((pos - last_end))" -ge 600 ] || return 1
    echo "$sounds"
}

# phrase_after PRESS LABEL WHAT
#   The phrase that follows a press (WHAT: "press", "call") made at recording position PRESS:
#   fails the test unless one comes, is a phrase, and begins once the click wait has run out
#   (CLICK_WAIT_MS) and at most CLICK_LATE_MS after that, give or take the recorder's REC_SLACK_MS.
#   Prints what was said and when.
phrase_after() {
    local press=$1 label=$2 what=$3 sounds onset
    sounds=$(poll_until 15 _phrase_done "$press") || harness_fail "$label: no phrase after the $what"
    is_phrase <<<"$sounds" || harness_fail "$label: not a phrase: $(tr '\n' ' ' <<<"$sounds")"
    onset=$(head -n 1 <<<"$sounds" | awk '{print $2}')
    [ "$((onset - press))" -ge "$((CLICK_WAIT_MS - REC_SLACK_MS))" ] ||
        harness_fail "$label: phrase began $((onset - press)) ms after the $what, before the click wait ran out"
    [ "$((onset - press))" -le "$((CLICK_WAIT_MS + CLICK_LATE_MS + REC_SLACK_MS))" ] ||
        harness_fail "$label: phrase began only $((onset - press)) ms after the $what"
    echo "$label: said $(awk '{printf "%s ", $1}' <<<"$sounds")$((onset - press)) ms after the $what"
}

# A phrase: 4 to 6 clips, no unknown sound, an hour word among them and a minute word last.
is_phrase() {
    # Under 25 ms, a sound of no clip's tone is the click of a stream that ran dry for a moment
    # and resumed (a known dropout), not a wrong clip; the clips around it are still checked.
    awk '
        $1 == "?" && $3 - $2 < 25 {next}
        $1 == "?" {bad = 1}
        $1 ~ /^chas[123]$/ {hour = 1}
        {n++; last = $1}
        END {exit !(!bad && hour && n >= 4 && n <= 6 && last ~ /^min[123]$/)}'
}
