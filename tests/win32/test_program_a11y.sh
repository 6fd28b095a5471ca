#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program under Wine while it speaks, as a screen reader meets it: clips of a real
# word's length (600 ms, tone-coded), the window open, say1 pressed, and a reader's requests every
# 50 ms until the phrase has ended, say1 enabled for good (a11y_probe.exe: WM_GETOBJECT to the window and to say1, say1's
# name as the MSAA proxy reads it):
#
#   test_program_a11y.sh PROGRAM TOOLS_DIR TONECODE
#
#   1. every request during the phrase is answered, none waits longer than 300 ms (a screen
#      reader that waited for the phrase would stop the whole desktop's speech with it)
#   2. meanwhile the program does nothing else: its caption (the clock's tick) stays as it was,
#      and a click posted to CheckBox3 during the phrase is acted on only after it
#   3. the phrase was said: its clips are heard
set -u
[ $# -eq 3 ] || {
    echo "usage: $0 PROGRAM TOOLS_DIR TONECODE" >&2
    exit 2
}
program=$(realpath "$1")
tools=$(realpath "$2")
tonecode=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../harness/desktop.sh"
. "$here/../harness/wine.sh"
. "$here/../harness/live_recording.sh"
. "$here/program.sh"

# Longest wait of one request, from the Linux side's goal for a screen reader's reads.
LONGEST_WAIT_MS=300
CLIP_MS=600
harness_init win32-a11y
APP_DIR=$HARNESS_DIR/app
mkdir -p "$APP_DIR"
"$tonecode" make "$APP_DIR/WAV" --ms "$CLIP_MS" >/dev/null || harness_fail "tonecode make"
program_desktop_start
program_start "$program"
icon=$(wine_tray_icon) || harness_fail "the icon did not dock into the tray"
dblclick_icon "$icon" || harness_fail "xdotool double-click"
win=$(program_window) || harness_fail "a double-click opened no window"

from=$(rec_pos)
out=$(wine_run "$tools/a11y_probe.exe" 2>>"$HARNESS_DIR/log/a11y_probe.log" | tr -d '\r')
status=$?
printf '%s\n' "$out" >"$HARNESS_DIR/log/a11y_probe.out"
grep -v '^read ' <<<"$out"
[ "$status" = 0 ] || harness_fail "a11y_probe ended with status $status"
read -r phrase_ms reads unanswered longest < <(sed -n \
    's/^phrase \([0-9]*\) ms, \([0-9]*\) reads during it, \([0-9]*\) unanswered, longest wait \([0-9.]*\) ms$/\1 \2 \3 \4/p' <<<"$out")
[ -n "${phrase_ms:-}" ] || harness_fail "the probe gave no result"
# A phrase is three clips or more.
[ "$phrase_ms" -ge $((3 * CLIP_MS)) ] || harness_fail "the phrase lasted $phrase_ms ms, under three clips"
[ "$reads" -ge 10 ] || harness_fail "only $reads requests during the phrase"
[ "$unanswered" = 0 ] || harness_fail "$unanswered requests during the phrase were not answered within 5 s"
awk -v l="$longest" -v m="$LONGEST_WAIT_MS" 'BEGIN {exit !(l <= m)}' ||
    harness_fail "a request during the phrase waited $longest ms (at most $LONGEST_WAIT_MS)"
moments=$(sed -n 's/^moments between clips: \(.*\)$/\1/p' <<<"$out")
echo "1. $reads requests during a phrase of $phrase_ms ms, all answered, the longest wait $longest ms (moments between clips: $moments)"

grep -qx 'captions during the phrase: 1' <<<"$out" || harness_fail "the caption changed during the phrase"
grep -qx 'CheckBox3 during: as it was, after: clicked' <<<"$out" ||
    harness_fail "the click posted during the phrase: $(grep '^CheckBox3' <<<"$out")"
echo "2. the caption stayed during the phrase; the click posted meanwhile was acted on after it"

sounds=$(poll_until 15 phrase_done "$from") || harness_fail "no phrase was heard"
echo "3. heard: $(names_of <<<"$sounds")"
echo "PASS"
