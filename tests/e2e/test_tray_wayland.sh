#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tray presence on a Wayland desktop, end to end: the built program under sway (headless)
# with waybar's tray as the StatusNotifierItem host, a private session bus and a recorded private
# sound server, started from a folder of tone-coded clips. Clicks are made with sway's own cursor
# commands on the item waybar draws; what the bar shows is read back with grim.
#
#   test_tray_wayland.sh panel-first|panel-late PELMAR_CLOCK TONECODE WAYLAND_POINTER
#
# panel-first: waybar runs when the program starts. The item shows the program's icon (on screen
#   and in its IconPixmap), its tooltip has the time, no window is shown; a click of any button
#   says the time after the 400 ms click wait; a double-click opens the window and says nothing;
#   closing the window ends the program with status 0 and takes the item off the bar and the bus.
# panel-late: the program starts first, with no tray on the bus; waybar starts later and the
#   icon is on the bar within 5 s of that, and a click says the time; waybar killed and started
#   again: the icon is back within 5 s and a click still speaks.
#
# sway has no minimise, and Wayland has no way for a program to keep its window off a taskbar:
# neither is checked here (see the README's desktop notes).
#
# Each check prints "ok" or "FAIL" with what it measured; the test goes on past a failed check
# where the next ones still mean something, and fails at the end.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/wayland.sh
. "$here/../harness/wayland.sh"

[ $# -eq 4 ] || {
    echo "usage: $0 panel-first|panel-late PELMAR_CLOCK TONECODE WAYLAND_POINTER" >&2
    exit 2
}
wayland_unprivileged "$0" "$@"
scenario=$1
binary=$(realpath "$2")
tonecode=$(realpath "$3")
pointer=$(realpath "$4")
icons="$here/../../data/icons/hicolor"

readonly CLICK_WAIT_MS=400
readonly CLICK_LATE_MS=300 # see test_tray.sh
readonly REC_SLACK_MS=20 # see test_tray.sh
readonly PANEL_WAIT_S=5
readonly TITLE='^Pelmar-Clock'

harness_init "tray-wayland-$scenario"
bus_start || harness_fail "no session bus"
sound_start || harness_fail "no sound server"
sway_start || harness_fail "no compositor"
pointer_start "$pointer" || harness_fail "no pointer on the seat"

APP_DIR="$HARNESS_DIR/app"
mkdir -p "$APP_DIR/WAV"
"$tonecode" make "$APP_DIR/WAV" >/dev/null || harness_fail "tonecode make"
REC="$HARNESS_DIR/rec.wav"
recording_start "$REC" || harness_fail "no recording"
# shellcheck source=../harness/live_recording.sh
. "$here/../harness/live_recording.sh"
live_recording_init "$REC" "$tonecode" || harness_fail "no header in the recording"

# ---- checks

FAILED=()
ok() { echo "ok   $1: $2"; }
failed() {
    echo "FAIL $1: $2"
    FAILED+=("$1")
}
# The end of the test; with a failed check, the diagnostics go out too.
finish() {
    record_stop
    if [ ${#FAILED[@]} -gt 0 ]; then
        wayland_fail "failed: ${FAILED[*]}"
    fi
    echo "PASS"
    exit 0
}
# A check that the rest of the test cannot do without.
required() {
    failed "$1" "$2"
    wayland_fail "failed: ${FAILED[*]} (the rest cannot be checked without $1)"
}

BAR_SHOT="$HARNESS_DIR/bar.ppm"
bar_items() {
    screenshot "$BAR_SHOT" "0,0 ${WAYLAND_OUTPUT_SIZE%x*}x$WAYLAND_BAR_HEIGHT" &&
        tray_pixels items "$BAR_SHOT" "$WAYLAND_BAR_BACKGROUND"
}
# The bar's one item, drawn with the program's icon: prints "X Y W H MEAN_DIFFERENCE", the box of
# its visible pixels and how far they are from the icon's.
icon_on_bar() {
    local box mean
    box=$(bar_items) || return 1
    [ "$(wc -l <<<"$box")" -eq 1 ] || return 1
    # shellcheck disable=SC2086 # the box's four numbers
    mean=$(tray_pixels drawn "$BAR_SHOT" $box \
        "$icons" "$WAYLAND_TRAY_ICON_SIZE" "$WAYLAND_BAR_BACKGROUND") || return 1
    echo "$box ${mean%% *}"
}
# Waits up to TIMEOUT_S for the icon and leaves its middle in ICON_X, ICON_Y. Where the bar's one
# item shows something else, fails but leaves that item's middle there, to be clicked all the same.
wait_icon() {
    local found x y w h
    ICON_X=
    if found=$(poll_until "$1" icon_on_bar); then
        read -r x y w h ICON_MEAN <<<"$found"
    else
        found=$(bar_items) && [ "$(wc -l <<<"$found")" -eq 1 ] || return 1
        read -r x y w h <<<"$found"
        ICON_MEAN=
    fi
    ICON_X=$((x + w / 2))
    ICON_Y=$((y + h / 2))
    ICON_BOX="${w}x$h at $x,$y"
    [ -n "$ICON_MEAN" ]
}
# What the bar shows instead of the icon, for a failure message.
what_is_on_bar() {
    local box
    box=$(bar_items) || {
        echo "nothing on the bar"
        return
    }
    # shellcheck disable=SC2046 # the box's four numbers
    echo "items at $(tr '\n' ';' <<<"$box") compared with the icon: $(tray_pixels drawn "$BAR_SHOT" \
        $(head -n 1 <<<"$box") "$icons" "$WAYLAND_TRAY_ICON_SIZE" "$WAYLAND_BAR_BACKGROUND")"
}

item_tooltip() {
    dbus-send --session --print-reply --dest="$ITEM" /StatusNotifierItem \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:ToolTip
}

# Any window of the program that sway shows.
shown_view() { sway_views_of "$APP_PID" | awk '$2 == "true"' | grep .; }
not_shown() { ! shown_view >/dev/null; }

# A click on the icon (left unless BUTTON is given) says the phrase, beginning once the click
# wait is over.
click_says_time() {
    local name=$1 button=${2:-1} press sounds onset
    press=$(rec_pos)
    wl_click "$ICON_X" "$ICON_Y" "$button" || required "$name" "swaymsg could not click"
    if ! sounds=$(poll_until 15 _phrase_done "$press"); then
        failed "$name" "nothing said after a click at $ICON_X,$ICON_Y"
        return 1
    fi
    onset=$(head -n 1 <<<"$sounds" | awk '{print $2}')
    local said
    said="$(awk '{printf "%s ", $1}' <<<"$sounds")$((onset - press)) ms after the press"
    if ! is_phrase <<<"$sounds"; then
        failed "$name" "not a phrase: $said"
    elif [ "$((onset - press))" -lt "$((CLICK_WAIT_MS - REC_SLACK_MS))" ]; then
        failed "$name" "began before the click wait ran out: $said"
    elif [ "$((onset - press))" -gt "$((CLICK_WAIT_MS + CLICK_LATE_MS + REC_SLACK_MS))" ]; then
        failed "$name" "began late: $said"
    else
        ok "$name" "said $said"
    fi
}

# The program's icon reached the bar within PANEL_WAIT_S of the panel's start at STARTED_MS.
icon_back() {
    local name=$1 started=$2
    local left=$((PANEL_WAIT_S * 1000 - ($(harness_now_ms) - started)))
    [ "$left" -gt 0 ] || left=1
    if wait_icon "$(awk -v ms="$left" 'BEGIN {print ms / 1000}')"; then
        ok "$name" "icon drawn $(($(harness_now_ms) - started)) ms after the panel was started ($ICON_BOX, off by $ICON_MEAN levels)"
        return 0
    fi
    local registered=no
    sni_item_of "$APP_PID" >/dev/null && registered=yes
    local why
    why="no icon $PANEL_WAIT_S s after the panel was started (item registered: $registered; $(what_is_on_bar))"
    [ -n "$ICON_X" ] || required "$name" "$why"
    failed "$name" "$why"
}

# ---- the scenarios

if [ "$scenario" = panel-first ]; then
    waybar_start || harness_fail "no panel"
    app_start "$binary" QT_QPA_PLATFORM=wayland
    ITEM=$(poll_until 15 sni_item_of "$APP_PID") || required registered "no item of pid $APP_PID with waybar's watcher"
    ok registered "item $ITEM"

    if wait_icon 5; then
        ok "icon drawn" "on the bar: $ICON_BOX, off by $ICON_MEAN levels per channel"
    else
        failed "icon drawn" "$(what_is_on_bar)"
    fi
    if pixmaps=$(tray_pixels pixmap "$ITEM" "$icons"); then
        ok "icon pixmap" "$(tr '\n' ' ' <<<"$pixmaps")"
    else
        failed "icon pixmap" "$(tr '\n' ' ' <<<"$pixmaps")"
    fi
    [ -n "$ICON_X" ] || required "icon drawn" "no item on the bar to click on"

    if tip=$(poll_until 5 eval 'item_tooltip | grep -Eo "[0-9]{1,2}:[0-9]{2}:[0-9]{2}" | head -n 1'); then
        ok tooltip "shows $tip"
    else
        failed tooltip "no time in $(item_tooltip | tr -s ' \n' ' ')"
    fi
    if not_shown; then ok "no window" "none shown after start"; else failed "no window" "$(shown_view)"; fi

    click_says_time click
    # waybar asks the item for its menu on the right button (the item has none, so it calls
    # ContextMenu), and calls SecondaryActivate on the middle one.
    click_says_time "right click" 3
    click_says_time "middle click" 2
    not_shown || failed "no window" "shown after the clicks: $(shown_view)"

    silent_from=$(rec_pos)
    wl_dblclick "$ICON_X" "$ICON_Y" || required double-click "swaymsg could not click"
    if view=$(poll_until 5 shown_view); then
        read -r _ _ focused title <<<"$view"
        [[ $title =~ $TITLE ]] || failed double-click "shown with the title '$title'"
        poll_until 5 eval '[ "$(rec_pos)" -ge "$((silent_from + 1500))" ]' >/dev/null
        sounds=$(heard | awk -v f="$silent_from" '$2 + 0 >= f + 0')
        if [ -n "$sounds" ]; then
            failed double-click "window shown, and said: $(awk '{printf "%s(%d) ", $1, $2 - '"$silent_from"'}' <<<"$sounds")"
        else
            ok double-click "window '$title' shown (focused: $focused), nothing said"
        fi
    else
        required double-click "no window shown"
    fi

    # Closed as sway closes a window (its kill command, also bound to mod+shift+q).
    swaymsg -q "[pid=$APP_PID] kill" || required close "swaymsg kill"
    if poll_until 5 eval '! harness_alive "$APP_PID"' >/dev/null; then
        wait "$APP_PID"
        status=$?
        if [ "$status" -ne 0 ]; then
            failed close "ended with status $status"
        elif ! poll_until 5 eval '! bar_items' >/dev/null; then
            failed close "ended, but the bar still shows $(what_is_on_bar)"
        elif sni_items | grep -q .; then
            failed close "ended, but the watcher still lists $(sni_items | tr '\n' ' ')"
        else
            ok close "ended with status 0; the bar is empty and the watcher lists no item"
        fi
    else
        failed close "still running 5 s after its window was closed"
    fi
    finish
fi

[ "$scenario" = panel-late ] || {
    echo "unknown scenario $scenario" >&2
    exit 2
}

# The program has no tray yet: it is ready once it is on the session bus.
_on_bus() {
    local name
    for name in $(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.ListNames | awk -F'"' '/string ":/ {print $2}'); do
        sni_owner_is "$name" "$APP_PID" && return 0
    done
    return 1
}
app_start "$binary" QT_QPA_PLATFORM=wayland
poll_until 15 _on_bus >/dev/null || required "started" "the program did not come onto the session bus"
harness_alive "$APP_PID" || required "started" "the program ended without a tray"
ok started "the program runs with no tray on the bus"

started=$(harness_now_ms)
waybar_start || harness_fail "no panel"
icon_back "late start" "$started"
click_says_time "late start click"

kill -KILL "$WAYBAR_PID"
poll_until 5 eval '! harness_alive "$WAYBAR_PID"' >/dev/null || harness_fail "waybar did not die"
wait "$WAYBAR_PID" 2>/dev/null
poll_until 5 eval '! sni_owner_is org.kde.StatusNotifierWatcher "$WAYBAR_PID"' >/dev/null ||
    harness_fail "the killed waybar's watcher stays on the bus"
started=$(harness_now_ms)
waybar_start || harness_fail "no panel after the restart"
icon_back "panel restart" "$started"
click_says_time "panel restart click"
harness_alive "$APP_PID" || failed "panel restart" "the program ended"
finish
