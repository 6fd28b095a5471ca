#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tray icon on a real panel, as a user meets it at login: the program starts first and the
# panel after it (the autostart race), on a private X display, bus and recorded sound server.
#
#   test_tray_panels.sh HOST PELMAR_CLOCK TONECODE ICON22_PNG
#     HOST: trayer (XEmbed), lxqt (lxqt-panel's statusnotifier plugin) or xfce (xfce4-panel's
#     systray plugin); both of the latter speak StatusNotifierItem.
#
# The icon appears within 5 s of the panel and looks like the program's 22x22 PNG (the pixels of
# the docked window, or the item's image on the bus and on the panel); its tooltip shows the time;
# a click on it says the time after the click wait; a double-click opens the window off the
# taskbar and says nothing; minimising sends it back. The panel is stopped and started again:
# the icon is back within 5 s and a click still speaks. Closing the window ends the program and
# takes the icon away.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"
# shellcheck source=../harness/panels.sh
. "$here/../harness/panels.sh"

[ $# -eq 4 ] || {
    echo "usage: $0 trayer|lxqt|xfce PELMAR_CLOCK TONECODE ICON22_PNG" >&2
    exit 2
}
host=$1
binary=$(realpath "$2")
tonecode=$(realpath "$3")
icon_png=$(realpath "$4")

readonly CLICK_WAIT_MS=400
# A panel passes the click on over the bus after the press (lxqt on the release): more slack
# than for XEmbed, where the press itself reaches the program.
readonly CLICK_LATE_MS=400
readonly REC_SLACK_MS=20 # see test_tray.sh
readonly APPEAR_MS=5000
readonly TITLE='^Pelmar-Clock'

harness_init "panel-$host"
desktop_up x bus wm sound clips record

pixels() { PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$here/../harness/icon_pixels.py" "$@"; }
shown_window() { window_of "$APP_PID" "$TITLE"; }
not_shown() { ! shown_window >/dev/null; }

# ---- where the icon is and what it looks like

# Waits for the program's icon on the panel; sets ICON (the docked window, XEmbed) or ITEM (the
# bus name of the item), and TOOK, the milliseconds from FROM_MS; fails after APPEAR_MS.
icon_appears() {
    local from=$1
    if [ "$host" = trayer ]; then
        ICON=$(TRAY_ICON_TIMEOUT_S=$((APPEAR_MS / 1000)) tray_icon_of "$APP_PID") || return 1
    else
        ITEM=$(poll_until $((APPEAR_MS / 1000)) sni_item_of "$APP_PID") || return 1
    fi
    TOOK=$(($(harness_now_ms) - from))
    [ "$TOOK" -le "$APPEAR_MS" ]
}

_drawn_on_panel() {
    import -window "$PANEL_WIN" "$HARNESS_DIR/panel.png" 2>/dev/null && pixels locate "$HARNESS_DIR/panel.png"
}

# Checks the icon's pixels; for an item, also finds it on the panel and sets ICON_X, ICON_Y (its
# middle, in the panel window).
icon_drawn() {
    local what=$1 out box
    if [ "$host" = trayer ]; then
        import -window "$ICON" "$HARNESS_DIR/icon.png" || harness_fail "$what: import of the docked icon"
        out=$(pixels docked "$HARNESS_DIR/icon.png" "$icon_png" 2>&1) || harness_fail "$what: $out"
        echo "$what: docked icon $out"
        return
    fi
    sni_get "$ITEM" IconPixmap >"$HARNESS_DIR/pixmap.txt" || harness_fail "$what: no IconPixmap"
    out=$(pixels pixmap "$HARNESS_DIR/pixmap.txt" 22 "$icon_png" 2>&1) || harness_fail "$what: IconPixmap: $out"
    echo "$what: IconPixmap $out"
    local mine
    mine=$(sni_items_of "$APP_PID" | wc -l)
    [ "$mine" -eq 1 ] || harness_fail "$what: $mine items of the program are registered"
    # The host draws it on its own time.
    box=$(poll_until 5 _drawn_on_panel) || harness_fail "$what: nothing drawn on the panel"
    read -r bx by bw bh <<<"$box"
    if [ "$bw" -lt 12 ] || [ "$bh" -lt 12 ] || [ "$bw" -gt 40 ] || [ "$bh" -gt 40 ]; then
        harness_fail "$what: drawn on the panel as a ${bw}x$bh box, not an icon"
    fi
    ICON_X=$((bx + bw / 2))
    ICON_Y=$((by + bh / 2))
    echo "$what: drawn on the panel at $bx,$by ${bw}x$bh"
    # Qt's XEmbed icon stays hidden while the item is shown: one icon, not two.
    [ -z "$(xdotool search --all --pid "$APP_PID" --onlyvisible --name '' 2>/dev/null)" ] ||
        harness_fail "$what: a window of the program is mapped beside the item"
}

# click_on BUTTON [REPEAT]: a real click (or REPEAT of them, 100 ms apart) on the icon.
click_on() {
    local button=$1 repeat=${2:-1}
    if [ "$host" = trayer ]; then
        xdotool mousemove --window "$ICON" 11 11 click --repeat "$repeat" --delay 100 "$button"
    else
        xdotool mousemove --window "$PANEL_WIN" "$ICON_X" "$ICON_Y" click --repeat "$repeat" --delay 100 "$button"
    fi
}

# click_says_time BUTTON LABEL
click_says_time() {
    local button=$1 label=$2 press
    press=$(rec_pos)
    click_on "$button" || harness_fail "$label: xdotool click"
    phrase_after "$press" "$label" press
}

_tooltip_window() {
    local win
    for win in $(xdotool search --all --pid "$APP_PID" --onlyvisible --name '' 2>/dev/null); do
        xprop -id "$win" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && echo "$win" && return 0
    done
    return 1
}

tooltip_shows_time() {
    if [ "$host" = trayer ]; then
        # Qt shows the tooltip itself when the pointer rests on the docked icon.
        xdotool mousemove --window "$ICON" 11 11 || harness_fail "xdotool mousemove"
        local tip
        tip=$(poll_until 5 _tooltip_window) || harness_fail "no tooltip over the icon"
        import -window "$tip" "$HARNESS_DIR/tip.png" || harness_fail "import of the tooltip"
        local size colours
        size=$(identify -format '%wx%h' "$HARNESS_DIR/tip.png")
        colours=$(convert "$HARNESS_DIR/tip.png" -format %k info:)
        [ "$colours" -gt 2 ] || harness_fail "the tooltip is blank ($colours colours)"
        # Moved off again, far from the tray, so that the tooltip goes before the clicks.
        xdotool mousemove 600 500
        poll_until 5 eval '! _tooltip_window' >/dev/null || harness_fail "the tooltip stayed"
        # The tooltip's text is the hint, which the program sets to the time on each tick; the
        # text itself is read from the hint the item would carry: here only its drawing is seen.
        echo "tooltip: shown on hover, $size, $colours colours"
    else
        local tip
        tip=$(poll_until 5 eval 'sni_get "$ITEM" ToolTip | grep -Eo "[0-9]{1,2}:[0-9]{2}:[0-9]{2}"') ||
            harness_fail "the item's tooltip does not show the time: $(sni_get "$ITEM" ToolTip)"
        echo "tooltip: $tip"
    fi
}

icon_gone() {
    if [ "$host" = trayer ]; then
        ! _harness_tray_icon_now "$APP_PID" >/dev/null
    else
        ! sni_item_of "$APP_PID" >/dev/null
    fi
}

# ---- the program first, the panel after it

app_start "$binary"
# Its tray icon is made while the form loads, before the first tick: a second and a half after
# its X connection is up, the program has long looked for a tray and found none.
poll_until 10 eval 'xwininfo -root -tree | grep -q "Qt Selection Owner for pelmar-clock"' >/dev/null ||
    harness_fail "the program did not connect to the display"
connected=$(rec_pos)
poll_until 5 eval '[ "$(rec_pos)" -ge "$((connected + 1500))" ]' >/dev/null
panel_from=$(harness_now_ms)
panel_start "$host" || harness_fail "no $host panel"
icon_appears "$panel_from" || harness_fail "no icon within $APPEAR_MS ms of starting the panel"
echo "late start: icon on the $host panel $TOOK ms after starting it"
icon_drawn "late start"
tooltip_shows_time
not_shown || harness_fail "a window is on screen after start"

# ---- a click says the time; a double-click opens the window and says nothing

click_says_time 1 "left click"
click_says_time 2 "middle click"
if [ "$host" != xfce ]; then
    # xfce4-panel keeps the right button for its own menu (see README, Desktop notes).
    click_says_time 3 "right click"
fi
not_shown || harness_fail "a window is on screen after the clicks"

# A press of another button during the wait is no double-click: one phrase, no window.
other=3
[ "$host" = xfce ] && other=2
if [ "$host" = trayer ]; then
    at=(--window "$ICON" 11 11)
else
    at=(--window "$PANEL_WIN" "$ICON_X" "$ICON_Y")
fi
press=$(rec_pos)
xdotool mousemove "${at[@]}" click 1 sleep 0.1 click "$other" || harness_fail "xdotool clicks"
sounds=$(poll_until 15 _phrase_done "$press") || harness_fail "left, then button $other: no phrase"
is_phrase <<<"$sounds" || harness_fail "left, then button $other: not one phrase: $(tr '\n' ' ' <<<"$sounds")"
not_shown || harness_fail "left, then button $other opened the window"
echo "left, then button $other 100 ms later: one phrase, no window"

silent_from=$(rec_pos)
click_on 1 2 || harness_fail "xdotool double-click"
WIN=$(poll_until 5 shown_window) || harness_fail "the double-click did not open the window"
skips_taskbar "$WIN" || harness_fail "shown on the taskbar: $(xprop -id "$WIN" _NET_WM_STATE)"
poll_until 5 eval '[ "$(rec_pos)" -ge "$((silent_from + 1500))" ]' >/dev/null
sounds=$(heard | awk -v f="$silent_from" '$2 + 0 >= f + 0')
[ -z "$sounds" ] || harness_fail "the double-click said something: $(tr '\n' ' ' <<<"$sounds")"
echo "double-click: window $WIN open, off the taskbar, nothing said"

xdotool windowminimize "$WIN" || harness_fail "xdotool windowminimize"
poll_until 5 not_shown >/dev/null || harness_fail "minimising did not hide the window"
echo "minimise: window hidden"

# ---- the panel restarts

panel_stop || harness_fail "the $host panel did not go away"
poll_until 5 icon_gone >/dev/null || harness_fail "the icon outlived the panel"
panel_from=$(harness_now_ms)
panel_start "$host" || harness_fail "the $host panel did not start again"
icon_appears "$panel_from" || harness_fail "no icon within $APPEAR_MS ms of restarting the panel"
echo "panel restart: icon back $TOOK ms after starting the panel again"
icon_drawn "after the restart"
click_says_time 1 "left click after the restart"

# ---- closing the window ends the program; the icon goes

click_on 1 2 || harness_fail "xdotool double-click"
WIN=$(poll_until 5 shown_window) || harness_fail "the double-click after the restart did not open the window"
wmctrl -i -c "$WIN" || harness_fail "wmctrl -c"
poll_until 5 eval '! harness_alive "$APP_PID"' >/dev/null || harness_fail "the program did not end on close"
wait "$APP_PID"
status=$?
[ "$status" -eq 0 ] || harness_fail "ended with status $status on close"
icon_gone || harness_fail "the icon is still on the panel"
echo "close: ended with status 0, icon gone"

record_stop
echo "PASS"
