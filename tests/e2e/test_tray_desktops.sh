#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tray icon on a whole desktop, as a user meets it (tests/harness/desktops.sh brings each up
# headless on a private display, buses and recorded sound server):
#
#   test_tray_desktops.sh HOST PELMAR_CLOCK TONECODE ICON22_PNG
#     HOST: gnome-x11, gnome-wayland (GNOME Shell 43 with its AppIndicator extension), kde
#     (Plasma 5.27), mate (1.26), cinnamon (5.6), tint2 (beside openbox)
#
# On X11 the program starts first and the desktop after it (the autostart race): the icon is drawn
# within 5 s of the desktop being up. It looks like the program's icon (found on the screen among
# the others); the tooltip carries the time; a click of each button the host passes on says the
# time after the click wait, and one it keeps to itself says nothing; a double-click opens the
# window and says nothing, off the task list where the window manager lets a window that skips it
# be minimised; minimising takes it off the screen and a double-click brings it back (on Wayland a
# second start does too); after the
# desktop's tray restarts the icon is back within 5 s and a click speaks; closing the window ends
# the program and takes the icon away. A host that cannot run here is skipped (77) with the reason.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"
# shellcheck source=../harness/sni.sh
. "$here/../harness/sni.sh"
# shellcheck source=../harness/desktops.sh
. "$here/../harness/desktops.sh"

[ $# -eq 4 ] || {
    echo "usage: $0 gnome-x11|gnome-wayland|kde|mate|cinnamon|tint2 PELMAR_CLOCK TONECODE ICON22_PNG" >&2
    exit 2
}
host=$1
binary=$(realpath "$2")
tonecode=$(realpath "$3")
icon_png=$(realpath "$4")

readonly CLICK_WAIT_MS=400
# A host passes a click on over the bus after the press (some on the release, GNOME through its
# JavaScript): more slack than for XEmbed, where the press itself reaches the program.
readonly CLICK_LATE_MS=400
readonly REC_SLACK_MS=20 # see test_tray.sh
readonly APPEAR_MS=5000
# The host holds the icon within APPEAR_MS of being up; drawing it is up to the host (Plasma's
# panel loads its tray after it has taken the items).
readonly DRAWN_MS=30000

# What each host does with a single click of each button (1 left, 2 middle, 3 right): "speaks" when
# it passes the click on, "silent" when it keeps it (GNOME's host sends nothing for a single left
# click and opens its own, empty, menu on the right one). And whether the window manager lets a
# window off the task list be minimised ("skips"), or the program keeps it on the list ("listed").
# GNOME's host counts the first left click on the icon after the shell has started as the second
# of a double-click (its count of clicks starts out unset): that one click opens the window.
first_left=click
case "$host" in
gnome-x11) buttons=(silent speaks silent) taskbar=listed first_left=opens ;;
gnome-wayland) buttons=(silent speaks silent) taskbar=wayland first_left=opens ;;
kde | mate | tint2) buttons=(speaks speaks speaks) taskbar=skips ;;
cinnamon) buttons=(speaks speaks speaks) taskbar=listed ;;
*)
    echo "unknown host $host" >&2
    exit 2
    ;;
esac

skip() {
    echo "SKIPPED: $*"
    exit 77
}
case "$host" in
gnome-*) command -v gnome-shell >/dev/null && [ -d "/usr/share/gnome-shell/extensions/$GNOME_EXTENSION" ] ||
    skip "gnome-shell or its AppIndicator extension is not installed (./dev deps)" ;;
kde) command -v plasmashell >/dev/null && command -v kwin_x11 >/dev/null || skip "Plasma is not installed (./dev deps)" ;;
mate) command -v mate-panel >/dev/null && command -v marco >/dev/null || skip "MATE is not installed (./dev deps)" ;;
cinnamon) command -v cinnamon >/dev/null || skip "Cinnamon is not installed (./dev deps)" ;;
tint2) command -v tint2 >/dev/null || skip "tint2 is not installed (./dev deps)" ;;
esac
# The shells run in a pid namespace of their own, so that nothing they start outlives the test.
case "$host" in
gnome-* | cinnamon)
    unshare --pid --fork --mount-proc --kill-child true 2>/dev/null ||
        skip "no pid namespace can be made here (unshare --pid --mount-proc)" ;;
esac

harness_init "desktop-$host"
host_init "$host" || harness_fail "host_init"
[ "$HOST_DISPLAY" = x11 ] && desktop_up x
desktop_up bus system-bus sound clips record

pixels() { PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$here/../harness/icon_pixels.py" "$@"; }
not_shown() { ! host_window >/dev/null; }

start_program() {
    if [ "$HOST_DISPLAY" = wayland ]; then
        app_start "$binary" QT_QPA_PLATFORM=wayland
    else
        app_start "$binary"
    fi
}

# The program's icon as the host holds it: its item on the bus, or its docked window.
icon_held() {
    if [ "$HOST_TRAY" = sni ]; then
        sni_item_of "$APP_PID"
    else
        _harness_tray_icon_now "$APP_PID"
    fi
}

# Finds the icon on the screen once; prints what was found.
_icon_found() {
    host_screenshot "$HARNESS_DIR/screen.png" && pixels find "$HARNESS_DIR/screen.png" "$icon_png"
}

# icon_drawn_within SECONDS FAILURE: with the pointer away, the icon is drawn on the screen within
# SECONDS (or the test fails with FAILURE); sets ICON_X, ICON_Y (its middle) and ICON_FOUND.
icon_drawn_within() {
    local bx by bw bh
    host_pointer_away
    ICON_FOUND=$(poll_until "$1" _icon_found) ||
        harness_fail "$2: $(pixels find "$HARNESS_DIR/screen.png" "$icon_png" 2>&1)"
    read -r bx by bw bh _ <<<"$ICON_FOUND"
    ICON_X=$((bx + bw / 2))
    ICON_Y=$((by + bh / 2))
}

# icon_comes WHAT FROM_MS: the host holds the icon within APPEAR_MS of FROM_MS, and draws it.
icon_comes() {
    local what=$1 from=$2 held drawn
    poll_until $((APPEAR_MS / 1000 + 1)) icon_held >/dev/null || harness_fail "$what: the host holds no icon of the program"
    held=$(($(harness_now_ms) - from))
    [ "$held" -le "$APPEAR_MS" ] || harness_fail "$what: the host held the icon only $held ms after it was up"
    icon_drawn_within $((DRAWN_MS / 1000)) "$what: the icon is not drawn"
    drawn=$(($(harness_now_ms) - from))
    echo "$what: icon held $held ms and drawn $drawn ms after the desktop was up: $ICON_FOUND"
}

# Where the icon is drawn now: a panel may lay its applets out anew after the icon came (MATE's
# clock applet takes its place late and moves the notification area), so every click looks first.
# A host may still be drawing the click's own feedback over the icon: KDE's panel did for more
# than 5 s once on two busy cores.
icon_now() {
    icon_drawn_within 10 "the icon is no longer drawn"
}

tooltip_shows_time() {
    if [ "$HOST_TRAY" = sni ]; then
        local item tip
        item=$(sni_item_of "$APP_PID") || harness_fail "no item for the tooltip"
        tip=$(poll_until 5 eval 'sni_get "$item" ToolTip | grep -Eo "[0-9]{1,2}:[0-9]{2}:[0-9]{2}"') ||
            harness_fail "the item's tooltip does not show the time: $(sni_get "$item" ToolTip)"
        echo "tooltip: the item's reads $tip"
    else
        # Qt draws the tooltip itself while the pointer rests on the docked icon.
        local win tip
        xdotool mousemove "$ICON_X" "$ICON_Y" || harness_fail "xdotool mousemove"
        tip=$(poll_until 5 _tooltip_window) || harness_fail "no tooltip over the icon"
        import -window "$tip" "$HARNESS_DIR/tip.png" || harness_fail "import of the tooltip"
        local colours
        colours=$(convert "$HARNESS_DIR/tip.png" -format %k info:)
        [ "$colours" -gt 2 ] || harness_fail "the tooltip is blank ($colours colours)"
        host_pointer_away
        poll_until 5 eval '! _tooltip_window' >/dev/null || harness_fail "the tooltip stayed"
        echo "tooltip: shown on hover, $colours colours"
    fi
}

_tooltip_window() {
    local win
    for win in $(xdotool search --all --pid "$APP_PID" --onlyvisible --name '' 2>/dev/null); do
        xprop -id "$win" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && echo "$win" && return 0
    done
    return 1
}

# click_does BUTTON EXPECTED LABEL: one click; EXPECTED speaks (the phrase after the wait) or
# silent (nothing said within 1.5 s).
click_does() {
    local button=$1 expected=$2 label=$3 from sounds
    icon_now
    from=$(rec_pos)
    host_click "$ICON_X" "$ICON_Y" "$button" || harness_fail "$label: click"
    if [ "$expected" = speaks ]; then
        phrase_after "$from" "$label" press
    else
        poll_until 5 eval '[ "$(rec_pos)" -ge "$((from + 1500))" ]' >/dev/null
        sounds=$(heard | awk -v f="$from" '$2 + 0 >= f + 0')
        [ -z "$sounds" ] || harness_fail "$label: said something: $(tr '\n' ' ' <<<"$sounds")"
        echo "$label: nothing said (the host keeps this click)"
    fi
    # Whatever the host shows for it (GNOME's empty menu) goes again.
    [ "$HOST_DISPLAY" = x11 ] && xdotool key Escape 2>/dev/null
    sleep 0.6
}

# Opens the window with a double-click (or CLICKS clicks); checks nothing was said. Sets WIN.
double_click_opens() {
    local label=$1 clicks=${2:-2} from sounds
    icon_now
    from=$(rec_pos)
    host_click "$ICON_X" "$ICON_Y" 1 "$clicks" || harness_fail "$label: double-click"
    WIN=$(poll_until 5 host_window) || harness_fail "$label: the double-click did not bring the window up"
    poll_until 5 eval '[ "$(rec_pos)" -ge "$((from + 1500))" ]' >/dev/null
    sounds=$(heard | awk -v f="$from" '$2 + 0 >= f + 0')
    [ -z "$sounds" ] || harness_fail "$label: the double-click said something: $(tr '\n' ' ' <<<"$sounds")"
    echo "$label: window on screen, nothing said"
}

task_list_entry() {
    case "$taskbar" in
    skips)
        skips_taskbar "$WIN" || harness_fail "on the task list: $(xprop -id "$WIN" _NET_WM_STATE)"
        echo "task list: none (the window skips the taskbar and the pager)"
        ;;
    listed)
        # The window manager would take minimise away from a window off the task list.
        poll_until 5 eval 'xprop -id "$WIN" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MINIMIZE' >/dev/null ||
            harness_fail "the window cannot be minimised: $(xprop -id "$WIN" _NET_WM_ALLOWED_ACTIONS _NET_WM_STATE)"
        echo "task list: listed while open, so that it can be minimised ($(xprop -id "$WIN" _NET_WM_STATE))"
        ;;
    wayland) echo "task list: Wayland has no hint for it" ;;
    esac
}

# ---- the program first, the desktop after it (X11); on Wayland the desktop is the display

if [ "$HOST_DISPLAY" = x11 ]; then
    start_program
    poll_until 10 eval 'xwininfo -root -tree | grep -q "Qt Selection Owner for pelmar-clock"' >/dev/null ||
        harness_fail "the program did not connect to the display"
    sleep 1.5
    host_start || harness_fail "the $host desktop did not come up"
    up=$(harness_now_ms)
else
    host_start || harness_fail "the $host desktop did not come up"
    up=$(harness_now_ms)
    start_program
fi
icon_comes "start" "$up"
tooltip_shows_time
not_shown || harness_fail "a window is on screen after start"

# ---- clicks, double-click, task list, minimise

if [ "$first_left" = opens ]; then
    double_click_opens "first left click (the host's double-click)" 1
    host_window_minimise "$WIN" || harness_fail "minimise"
    poll_until 5 not_shown >/dev/null || harness_fail "minimising left the window on screen"
    sleep 0.6
fi
for b in 1 2 3; do
    click_does "$b" "${buttons[b - 1]}" "button $b"
done
not_shown || harness_fail "a window is on screen after the single clicks"
double_click_opens "double-click"
task_list_entry
host_window_minimise "$WIN" || harness_fail "minimise"
poll_until 5 not_shown >/dev/null || harness_fail "minimising left the window on screen"
echo "minimise: the window left the screen"
double_click_opens "double-click after the minimise"
if [ "$HOST_DISPLAY" = wayland ]; then
    # A second start brings the minimised window back as a double-click does.
    host_window_minimise "$WIN" || harness_fail "minimise before the second start"
    poll_until 5 not_shown >/dev/null || harness_fail "minimising before the second start left the window"
    (cd "$APP_DIR" && exec timeout 15 env QT_QPA_PLATFORM=wayland "$binary") >>"$HARNESS_DIR/log/second.log" 2>&1
    second=$?
    [ "$second" -eq 0 ] || harness_fail "the second start ended with $second: $(tail -3 "$HARNESS_DIR/log/second.log")"
    poll_until 5 host_window >/dev/null || harness_fail "a second start left the minimised window off the screen"
    echo "second start: the minimised window is back on screen"
fi

# ---- the desktop's tray restarts (its shell on GNOME and Cinnamon)

if [ "$HOST_DISPLAY" = wayland ]; then
    echo "restart: not tried: the shell is the Wayland display, and the program ends with it"
else
    host_window_minimise "$WIN"
    poll_until 5 not_shown >/dev/null || harness_fail "minimising before the restart left the window"
    host_stop || harness_fail "the $host tray did not go away"
    host_start || harness_fail "the $host desktop did not come up again"
    up=$(harness_now_ms)
    icon_comes "restart" "$up"
    first=1
    for b in 1 2 3; do
        [ "${buttons[b - 1]}" = speaks ] && [ "$first" = 1 ] && click_does "$b" speaks "button $b after the restart" && first=0
    done
    double_click_opens "double-click after the restart"
fi

# ---- closing the window ends the program; the icon goes

host_window_close "$WIN" || harness_fail "close"
poll_until 5 eval '! harness_alive "$APP_PID"' >/dev/null || harness_fail "the program did not end on close"
wait "$APP_PID"
status=$?
[ "$status" -eq 0 ] || harness_fail "ended with status $status on close"
poll_until 5 eval '! icon_held' >/dev/null || harness_fail "the host still holds the icon"
echo "close: ended with status 0, icon gone"

record_stop
echo "PASS"
