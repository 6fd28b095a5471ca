# SPDX-License-Identifier: MIT
# The Windows program under Wine on the private desktop, for the end-to-end tests in this folder.
# Source after desktop.sh, wine.sh and live_recording.sh.
#
#   program_desktop_start  the desktop, tray, sound server and prefix (prefix.sh: the test's own
#                          fonts, the menu colour MENU_RGB), and the recorder of $HARNESS_DIR/rec.wav
#   program_start EXE      starts EXE from $APP_DIR (its WAV/ is there); PROGRAM_PID
#   program_window         waits for the program's main window, mapped, and prints its id
#   program_no_window      succeeds while no main window is mapped
#   program_focus WIN      gives WIN the keyboard focus as a user would, if it came up without it
#   caption_of WIN         the window's title (_NET_WM_NAME), as the window manager shows it
#   seconds_of TEXT        the seconds of the first H:MM:SS in TEXT
#   phrase_now             the clips of the phrase for the shell's clock now ("H M CLIPS...")
#   names_of               reads heard's lines and prints the clip names, space-separated; one
#                          sound as long as two or more clips (CLIP_MS) is that clip said as many
#                          times (two clips of one tone back to back, as "4 4 min2" at 4:04 is
#                          without its hour word, decode as one sound)
#   pixel_of IMAGE X Y     "R,G,B" of one pixel of a PNG
#   area_is IMAGE X Y W H R,G,B   every pixel of the area has that colour

# shellcheck source=prefix.sh
. "$(dirname "${BASH_SOURCE[0]}")/prefix.sh"

CAPTION_PREFIX="Pelmar-Clock v2.0      Time:"
# The next-time box (Edit3, 65x21 at 144,80 on the settings page; the page starts about 4,22
# into the client area): a patch at its right, clear of its frame and of a time in it.
EDIT3_PATCH="192 106 10 6"

program_start() {
    WINE_CWD=$APP_DIR wine_spawn program "$1"
    PROGRAM_PID=$HARNESS_LAST_PID
    export PROGRAM_PID
}

program_window() {
    poll_until "${1:-10}" _program_window_now
}

_program_window_now() {
    local win
    win=$(xdotool search --all --onlyvisible --name '^Pelmar-Clock v2' 2>/dev/null | head -n 1)
    [ -n "$win" ] && harness_viewable "$win" && echo "$win"
}

program_no_window() {
    ! _program_window_now >/dev/null
}

# Wine maps a window that its process shows without user input of its own (the click went to
# the tray, Wine's explorer) as not to be focused, and the window manager keeps the focus where
# it was: the user clicks the window, here on a label, which takes no focus itself.
program_focus() {
    local win=$1
    poll_until 2 _program_focused "$win" && return 0
    echo "   the window came up without the focus; clicking its label \"Следующее напоминание в\""
    xdotool mousemove --window "$win" 44 116 click 1 || harness_fail "xdotool click"
    poll_until 5 _program_focused "$win" || harness_fail "the window did not get the keyboard focus"
}

_program_focused() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

caption_of() {
    xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

seconds_of() {
    grep -oE '[0-9]{1,2}:[0-9]{2}:[0-9]{2}' <<<"$1" | head -n 1 | cut -d: -f3 | sed 's/^0//'
}

phrase_now() {
    local h m
    read -r h m < <(date '+%-H %-M')
    echo "$h $m $("$timephrase" "$h" "$m")"
}

names_of() {
    awk -v clip="${CLIP_MS:-120}" '{
        n = int(($3 - $2 + clip / 2) / clip)
        for (i = 0; i < (n > 1 ? n : 1); i++) {printf "%s%s", sep, $1; sep = " "}
    } END {print ""}'
}

pixel_of() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p' | head -n 1
}

area_is() {
    local colours
    colours=$(convert "$1" -crop "$4x$5+$2+$3" -depth 8 txt:- | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p' | sort -u)
    [ "$colours" = "$6" ]
}

program_desktop_start() {
    x_start || harness_fail "x_start"
    wm_start || harness_fail "wm_start"
    tray_start || harness_fail "tray_start"
    sound_start || harness_fail "sound_start"
    wine_start || harness_fail "wine_start"
    win32_prefix_setup || harness_fail "win32_prefix_setup"
    recording_start "$HARNESS_DIR/rec.wav" || harness_fail "recording_start"
    live_recording_init "$HARNESS_DIR/rec.wav" "$tonecode" || harness_fail "live_recording_init"
}
