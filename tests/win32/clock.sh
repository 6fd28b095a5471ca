# SPDX-License-Identifier: MIT
# The Windows clock as a user starts and hears it, under Wine on the private desktop and sound
# server. Source after desktop.sh and wine.sh; call clock_init once the desktop, the tray host,
# the sound server and the prefix run.
#
#   clock_init TONECODE TIMEPHRASE   starts the recorder of every phrase said from then on
#   clock_tone_clips DIR             replaces the clips in DIR/WAV with tone-coded ones, by name
#   clock_start DIR EXE              starts EXE (a Windows or Unix path) with DIR (Unix) as its
#                                    working folder and waits for its icon in the tray (one that
#                                    was not there before the start); exports
#                                    CLOCK_PID and CLOCK_ICON
#   clock_says_time                  clicks the icon and checks that the phrase of the time is
#                                    heard, whole and nothing else (a clip broken in two by
#                                    Wine's late feeding counts as one: wine.sh's phrase_done)
#   clock_wait_end                   waits for CLOCK_PID to end; its exit status in CLOCK_STATUS
#                                    (not in a subshell: only this shell can reap it)
#
# Times come from the real clock (libfaketime cannot be preloaded into Wine), so the phrase heard
# may be the one of the minute of the click or of the next minute.

# shellcheck source=../harness/live_recording.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness/live_recording.sh"

CLOCK_PHRASE_TIMEOUT_S=${CLOCK_PHRASE_TIMEOUT_S:-10}

clock_init() {
    CLOCK_TONECODE=$1
    CLOCK_TIMEPHRASE=$2
    recording_start "$HARNESS_DIR/rec.wav" || return 1
    live_recording_init "$HARNESS_DIR/rec.wav" "$CLOCK_TONECODE"
}

clock_tone_clips() {
    local dir=$1 names
    names=$(cd "$dir/WAV" && ls -- *.wav | sed 's/\.wav$//') || return 1
    [ -n "$names" ] || return 1
    # shellcheck disable=SC2086 # one name a word
    "$CLOCK_TONECODE" make "$dir/WAV" $names >/dev/null
}

clock_start() {
    local dir=$1 exe=$2 before
    # An icon of a clock that has just ended may still be on its way out of the tray: the icon
    # waited for is one that was not there before.
    before=$(_clock_icons)
    WINE_CWD=$dir wine_spawn clock "$exe"
    CLOCK_PID=$HARNESS_LAST_PID
    export CLOCK_PID
    CLOCK_ICON=$(poll_until "$TRAY_ICON_TIMEOUT_S" _clock_new_icon "$before") || return 1
    export CLOCK_ICON
}

# The tray's icons that Wine's explorer shows, one a line.
_clock_icons() {
    local win
    [ -n "${TRAY_PANEL:-}" ] || return 0
    for win in $(xwininfo -tree -id "$TRAY_PANEL" 2>/dev/null | awk 'NR > 1 && $1 ~ /^0x/ {print $1}'); do
        xprop -id "$win" WM_CLASS 2>/dev/null | grep -qi '"explorer.exe"' && harness_viewable "$win" && echo "$win"
    done
}

_clock_new_icon() {
    local win
    for win in $(_clock_icons); do
        if ! grep -qx -- "$win" <<<"$1"; then
            echo "$win"
            return 0
        fi
    done
    return 1
}

clock_says_time() {
    local from before after sounds heard
    from=$(rec_pos) || return 1
    before=$(date +%H:%M)
    click_icon "$CLOCK_ICON" 1 || return 1
    sounds=$(poll_until "$CLOCK_PHRASE_TIMEOUT_S" phrase_done "$from") || {
        echo "clock_says_time: no phrase after the click; heard so far: $(heard | awk '{printf "%s ", $1}')" >&2
        return 1
    }
    after=$(date +%H:%M)
    heard=$(awk '{printf "%s%s", sep, $1; sep = " "}' <<<"$sounds")
    local time want
    for time in "$before" "$after"; do
        want=$("$CLOCK_TIMEPHRASE" "${time%:*}" "${time#*:}") || return 1
        if [ "$heard" = "$want" ]; then
            echo "said the time $time: $heard"
            return 0
        fi
    done
    echo "clock_says_time: heard \"$heard\", not the phrase of $before or $after" >&2
    return 1
}

clock_wait_end() {
    CLOCK_STATUS=
    poll_until 10 _clock_gone >/dev/null || return 1
    wait "$CLOCK_PID" 2>/dev/null
    CLOCK_STATUS=$?
}

_clock_gone() {
    ! harness_alive "$CLOCK_PID"
}
