#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program end to end under Wine: the built pelmar-clock.exe on a private desktop
# (Xvfb, openbox, trayer through Wine's XEmbed tray) and sound server (Wine's pulse driver into a
# recorded null sink), its clips tone-coded, the real clock.
#
#   test_program.sh PROGRAM TOOLS_DIR TONECODE TIMEPHRASE
#
#   1. it starts with only its icon: docked into the tray and drawn, no window
#   2. resting the pointer on the icon shows the time as its tooltip
#   3. a click says the phrase of the current time, after the click wait
#   4. a double-click opens the window: at 219,171 (its own corner, whatever font the window
#      manager's title has), 305x137, no taskbar entry, the caption
#      "Pelmar-Clock v2.0      Time:" and the time ticking a second at a time, the next-time box
#      in the menu colour, and nothing said
#   5. Space says the time (say1 holds the focus); with the hour words' clips gone, Space again
#      (the focus came back to say1 after speaking) says the rest of the phrase
#   6. minimising hides the window, the icon stays; a double-click brings it back in its place
#   7. closing the window ends the program with status 0 and takes the icon away
set -u
[ $# -eq 4 ] || {
    echo "usage: $0 PROGRAM TOOLS_DIR TONECODE TIMEPHRASE" >&2
    exit 2
}
program=$(realpath "$1")
tools=$(realpath "$2")
tonecode=$(realpath "$3")
timephrase=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../harness/desktop.sh"
. "$here/../harness/wine.sh"
. "$here/../harness/live_recording.sh"
. "$here/program.sh"

harness_init win32-program
APP_DIR=$HARNESS_DIR/app
mkdir -p "$APP_DIR"
"$tonecode" make "$APP_DIR/WAV" --ms 120 >/dev/null || harness_fail "tonecode make"
program_desktop_start

program_start "$program"

# ---- 1. only the icon
icon=$(wine_tray_icon) || harness_fail "the icon did not dock into the tray"
colours=$(wine_icon_colours "$icon" 4) || harness_fail "the docked icon is not drawn ($colours colours)"
program_no_window || harness_fail "a window is shown at the start"
echo "1. docked as $icon, $colours colours, no window"

# ---- 2. the tooltip
xdotool mousemove --window "$icon" 10 10 mousemove --window "$icon" 11 11
_time_tip() {
    local tip
    tip=$(wine_run "$tools/tooltip_probe.exe" 2>/dev/null | tr -d '\r') || return 1
    grep -qE '^[0-9]{1,2}:[0-9]{2}:[0-9]{2}' <<<"$tip" && echo "$tip"
}
tip=$(poll_until 15 _time_tip) || harness_fail "no tooltip with the time on the icon"
echo "2. tooltip: $tip"
xdotool mousemove 600 600

# ---- 3. a click says the time
from=$(rec_pos)
before=$(phrase_now)
click_icon "$icon" 1 || harness_fail "xdotool click"
sounds=$(poll_until 15 phrase_done "$from") || harness_fail "no phrase after a click on the icon"
after=$(phrase_now)
said=$(names_of <<<"$sounds")
[ "$said" = "$(cut -d' ' -f3- <<<"$before")" ] || [ "$said" = "$(cut -d' ' -f3- <<<"$after")" ] ||
    harness_fail "a click said \"$said\", not the phrase of ${before% *} or ${after% *} (heard: $(tr '\n' ';' <<<"$sounds"))"
echo "3. a click said \"$said\" (at $(cut -d' ' -f1-2 <<<"$before"))"

# ---- 4. a double-click opens the window
from=$(rec_pos)
dblclick_icon "$icon" || harness_fail "xdotool double-click"
win=$(program_window) || harness_fail "a double-click opened no window"
# The window's own place, as Windows has it (its outer corner, with Windows' frame, whatever the
# window manager draws around it), and its client area where the X server shows it: the two
# agree, and the corner is the program's 219,171. Within 2 px either way: the window manager may
# nudge a window it frames by its border.
place=$(wine_run "$tools/window_place.exe" 2>/dev/null | tr -d '\r') || harness_fail "window_place found no window"
read -r _ wx wy _ _ <<<"$(grep '^window ' <<<"$place")"
read -r _ cx cy _ _ <<<"$(grep '^client ' <<<"$place")"
read -r ax ay width height < <(client_geometry "$win")
_near() {
    [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]
}
_near "$wx" 219 && _near "$wy" 171 || harness_fail "the window is at $wx,$wy, not at 219,171"
_near "$ax" "$cx" && _near "$ay" "$cy" ||
    harness_fail "the X server shows the client area at $ax,$ay, Windows has it at $cx,$cy"
read -r fx fy < <(client_pos "$win")
[ "$width" = 305 ] && [ "$height" = 137 ] || harness_fail "the client area is ${width}x$height, not 305x137"
state=$(xprop -id "$win" _NET_WM_STATE)
grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state" || harness_fail "the window has a taskbar entry: $state"
first=$(caption_of "$win")
[[ $first == "$CAPTION_PREFIX"[0-9]* ]] || harness_fail "caption \"$first\""
_next_caption() {
    local now
    now=$(caption_of "$win")
    [ -n "$now" ] && [ "$now" != "$1" ] && echo "$now"
}
second=$(poll_until 3 _next_caption "$first") || harness_fail "the caption stays \"$first\""
third=$(poll_until 3 _next_caption "$second") || harness_fail "the caption stays \"$second\""
for pair in "$first|$second" "$second|$third"; do
    a=$(seconds_of "${pair%|*}")
    b=$(seconds_of "${pair#*|}")
    [ "$b" = $(((a + 1) % 60)) ] || harness_fail "the caption went from \"${pair%|*}\" to \"${pair#*|}\""
done
import -window "$win" "$HARNESS_DIR/window.png" || harness_fail "import -window $win"
[ "$(convert "$HARNESS_DIR/window.png" -format %k info:)" -gt 8 ] || harness_fail "the window is not drawn"
# shellcheck disable=SC2086
area_is "$HARNESS_DIR/window.png" $EDIT3_PATCH "$MENU_RGB" ||
    harness_fail "the next-time box is not in the menu colour ($(pixel_of "$HARNESS_DIR/window.png" 197 109))"
echo "4. window $win at $wx,$wy (client at $ax,$ay; the window manager's frame $(xprop -id "$win" _NET_FRAME_EXTENTS | cut -d= -f2)), ${width}x$height, skip-taskbar, captions \"$first\", \"$second\", \"$third\""

# ---- 5. the keyboard focus on say1, before and after speaking
program_focus "$win"
[ -z "$(heard_joined | awk -v f="$from" '$2 + 0 >= f + 0')" ] || harness_fail "the double-click said something"
from=$(rec_pos)
before=$(phrase_now)
xdotool key space || harness_fail "xdotool key"
sounds=$(poll_until 15 phrase_done "$from") || harness_fail "Space in the new window said nothing: say1 has no focus"
after=$(phrase_now)
said=$(names_of <<<"$sounds")
[ "$said" = "$(cut -d' ' -f3- <<<"$before")" ] || [ "$said" = "$(cut -d' ' -f3- <<<"$after")" ] ||
    harness_fail "Space said \"$said\" (heard: $(tr '\n' ';' <<<"$sounds"))"
rm -f "$APP_DIR"/WAV/chas[123].wav
from=$(rec_pos)
before=$(phrase_now)
xdotool key space || harness_fail "xdotool key"
sounds=$(poll_until 15 phrase_done "$from") ||
    harness_fail "Space after speaking said nothing: say1 did not keep the focus"
after=$(phrase_now)
said=$(names_of <<<"$sounds")
without_hour_word() {
    cut -d' ' -f3- <<<"$1" | sed 's/ chas[123]//'
}
[ "$said" = "$(without_hour_word "$before")" ] || [ "$said" = "$(without_hour_word "$after")" ] ||
    harness_fail "with the hour word's clip missing, Space said \"$said\", not the rest of the phrase (heard: $(tr '\n' ';' <<<"$sounds"))"
echo "5. Space said the time, and again after speaking with the hour word missing: \"$said\""

# ---- 6. minimise to the tray, and back
xdotool windowminimize "$win" || harness_fail "xdotool windowminimize"
poll_until 5 program_no_window || harness_fail "minimising left the window on screen"
harness_viewable "$icon" || harness_fail "the icon went with the window"
dblclick_icon "$icon" || harness_fail "xdotool double-click"
win=$(program_window) || harness_fail "a double-click did not bring the window back"
read -r fx2 fy2 < <(client_pos "$win")
[ "$fx2 $fy2" = "$fx $fy" ] || harness_fail "the window came back at $fx2,$fy2, not at $fx,$fy"
grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$(xprop -id "$win" _NET_WM_STATE)" ||
    harness_fail "the window shown again has a taskbar entry"
echo "6. minimised into the tray and shown again at $fx2,$fy2"

# ---- 7. closing ends the program
wmctrl -i -c "$win" || harness_fail "wmctrl -c"
poll_until 5 _harness_gone "$PROGRAM_PID" || harness_fail "closing the window did not end the program"
wait "$PROGRAM_PID"
status=$?
[ "$status" = 0 ] || harness_fail "the program ended with status $status"
poll_until 5 eval '! _wine_tray_icon_now' >/dev/null || harness_fail "the icon stayed in the tray"
echo "7. closed: status 0, the icon gone"
echo "PASS"
