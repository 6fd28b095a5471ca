#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A second start brings the running clock's window back to the front with the focus, as a
# double-click on its icon does: when it was never opened, when it was minimised (to the tray on
# X11; into sway's scratchpad on Wayland, which the program is never told of), and when it is
# open behind another window. Each second start ends with status 0.
#
#   test_second_start.sh x11 PELMAR_CLOCK
#   test_second_start.sh wayland PELMAR_CLOCK WAYLAND_TOKEN
#
# On Wayland the second starts carry a launcher's xdg-activation token (WAYLAND_TOKEN makes one),
# which the running clock hands on with its activation request; sway is set to give the focus on
# such a request (focus_on_window_activation focus) and never to the clock's window just because
# it is new (no_focus): with another program's window focused, the focus shows that the token
# arrived.
set -u
here=$(cd "$(dirname "$0")" && pwd)
mode=${1:-}
case "$mode" in
x11) [ $# -eq 2 ] ;;
wayland) [ $# -eq 3 ] ;;
*) false ;;
esac || {
    echo "usage: $0 x11 PELMAR_CLOCK | wayland PELMAR_CLOCK WAYLAND_TOKEN" >&2
    exit 2
}
if [ "$mode" = wayland ]; then
    # shellcheck source=../harness/wayland.sh
    . "$here/../harness/wayland.sh"
    wayland_unprivileged "$0" "$@"
    token_tool=$(realpath "$3")
else
    # shellcheck source=../harness/desktop.sh
    . "$here/../harness/desktop.sh"
fi
binary=$(realpath "$2")
readonly TITLE='^Pelmar-Clock'
readonly LIMIT_S=10

harness_init "second-start-$mode"
bus_start || harness_fail "no session bus"
gone() { ! harness_alive "$1"; }

# second_start [NAME=VALUE...]: starts the program again and waits for it to end with status 0.
second_start() {
    local pid status
    (cd "$HARNESS_DIR" && exec env "$@" "$binary") </dev/null >>"$HARNESS_DIR/log/second.log" 2>&1 &
    pid=$!
    poll_until "$LIMIT_S" gone "$pid" >/dev/null || {
        kill -KILL "$pid"
        fail "a second start still runs after $LIMIT_S s"
    }
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] || fail "a second start ended with status $status"
}

if [ "$mode" = x11 ]; then
    fail() { harness_fail "$@"; }
    x_start || fail "no X server"
    wm_start || fail "no window manager"
    tray_start || fail "no tray host"
    app_start "$binary"
    tray_icon_of "$APP_PID" >/dev/null || fail "the clock's icon did not dock"

    active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
    # up: the window is on screen (not iconic) and has the focus.
    up() {
        local win
        win=$(window_of "$APP_PID" "$TITLE") && active_is "$win" &&
            ! xprop -id "$win" WM_STATE 2>/dev/null | grep -q Iconic && echo "$win"
    }
    bring() {
        second_start QT_QPA_PLATFORM=xcb
        WIN=$(poll_until "$LIMIT_S" up) || fail "$1: the window did not come up with the focus"
        echo "$1: window $WIN up and active"
    }

    bring "never opened"
    xdotool windowminimize "$WIN" || fail "xdotool windowminimize"
    poll_until "$LIMIT_S" eval '! window_of "$APP_PID" "$TITLE" >/dev/null' >/dev/null ||
        fail "minimising did not send the window to the tray"
    bring "minimised to the tray"
    harness_spawn other xmessage -name other "another window"
    other=$HARNESS_LAST_PID
    poll_until "$LIMIT_S" eval '[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = other ]' >/dev/null ||
        fail "the other window did not take the focus"
    bring "open behind another window"
    harness_stop_pid "$other"
else
    fail() { wayland_fail "$@"; }
    sway_start || fail "no compositor"
    swaymsg -q 'focus_on_window_activation focus' || fail "swaymsg focus_on_window_activation"
    app_start "$binary" QT_QPA_PLATFORM=wayland
    swaymsg -q "no_focus [pid=$APP_PID]" || fail "swaymsg no_focus"
    poll_until "$LIMIT_S" sni_owner_is org.example.pelmar_clock "$APP_PID" >/dev/null ||
        fail "the clock did not take its name on the bus"

    # up: the clock's window is visible and focused; prints its container id.
    up() { sway_views_of "$APP_PID" | awk '$2 == "true" && $3 == "true" {print $1; found = 1} END {exit !found}'; }
    bring() {
        local token
        token=$("$token_tool") || fail "no activation token from the compositor"
        second_start QT_QPA_PLATFORM=wayland XDG_ACTIVATION_TOKEN="$token"
        CON=$(poll_until "$LIMIT_S" up) || fail "$1: the window did not come up with the focus"
        echo "$1: window $CON visible and focused"
    }

    # Another program's window, which has the focus whenever the clock's window is brought up.
    other_window_start || fail "the other window did not take the focus"
    other=$OTHER_PID

    bring "never opened"
    swaymsg -q "[pid=$other] focus" || fail "swaymsg focus"
    poll_until "$LIMIT_S" other_focused >/dev/null || fail "the other window did not take the focus back"
    bring "open behind another window"
    swaymsg -q "[con_id=$CON] move scratchpad" || fail "swaymsg move scratchpad"
    poll_until "$LIMIT_S" eval '! sway_views_of "$APP_PID" | awk '"'"'$2 == "true"'"'"' | grep -q .' >/dev/null ||
        fail "the window stayed visible in the scratchpad"
    poll_until "$LIMIT_S" other_focused >/dev/null || fail "the other window did not take the focus back"
    bring "put away in the scratchpad"
fi
harness_alive "$APP_PID" || fail "the clock ended"
echo "PASS"
