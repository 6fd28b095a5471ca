#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tray presence over StatusNotifierItem: a stand-in watcher on the private session bus makes
# Qt register the icon as an item instead of docking it by XEmbed; the test then plays the host,
# as KDE does, calling the item's Activate for each left click, ContextMenu for the right button
# and SecondaryActivate for the middle one. Such hosts never report a double-click: two quick
# Activates must open the window.
#
#   test_tray_sni.sh PELMAR_CLOCK TONECODE SNI_WATCHER ICON22_PNG
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"
# shellcheck source=../harness/sni.sh
. "$here/../harness/sni.sh"

[ $# -eq 4 ] || {
    echo "usage: $0 PELMAR_CLOCK TONECODE SNI_WATCHER ICON22_PNG" >&2
    exit 2
}
binary=$(realpath "$1")
tonecode=$(realpath "$2")
watcher=$(realpath "$3")
icon_png=$(realpath "$4")

readonly CLICK_WAIT_MS=400
readonly CLICK_LATE_MS=300 # see test_tray.sh
readonly REC_SLACK_MS=20 # see test_tray.sh
readonly TITLE='^Pelmar-Clock'

harness_init tray-sni
desktop_up x bus wm sound

# The watcher has no host until the test registers as one, as while a panel is starting: the item
# registers only then (a host may miss an item that came before it: waybar does). Then the
# watcher drops the item's first registration, as GNOME Shell's host may as the shell starts: the
# program must register again, and the rest of the test runs on that registration.
harness_spawn watcher "$watcher" --drop-first --no-host
WATCHER_LOG="$HARNESS_DIR/log/watcher.log"
poll_until 10 grep -qx ready "$WATCHER_LOG" >/dev/null || harness_fail "the watcher did not come up"

desktop_up clips record

shown_window() { window_of "$APP_PID" "$TITLE"; }
not_shown() { ! shown_window >/dev/null; }

# item METHOD: what the host sends for a click; does not wait for the answer, as a host does not.
item() {
    dbus-send --session --type=method_call --dest="$ITEM" /StatusNotifierItem \
        "org.kde.StatusNotifierItem.$1" int32:11 int32:11
}

item_tooltip() {
    dbus-send --session --print-reply --dest="$ITEM" /StatusNotifierItem \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:ToolTip
}

activation_says_time() {
    local method=$1 press
    press=$(rec_pos)
    item "$method" || harness_fail "$method: dbus-send"
    phrase_after "$press" "$method" call
}

# ---- start: the icon registers as an item; no window

# The bus name an item registered under (Qt gives its unique name or a well-known one), if the
# process behind it is the program.
_item_of_app() {
    local name pid
    for name in $(awk '$1 == "item" {print $2}' "$WATCHER_LOG"); do
        pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null | awk '/uint32/ {print $2}')
        [ "$pid" = "$APP_PID" ] && echo "$name" && return 0
    done
    return 1
}

app_start "$binary"
_item_name_owned() {
    sni_owner_is "org.kde.StatusNotifierItem-$APP_PID-1" "$APP_PID"
}
poll_until 15 _item_name_owned >/dev/null || harness_fail "the program took no item name on the bus"
# What the program would have sent by now is in the watcher's log a second later, on a loaded
# machine too.
sleep 1
! grep -q '^item ' "$WATCHER_LOG" || harness_fail "the item registered while the watcher had no host"
dbus-send --session --type=method_call --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.kde.StatusNotifierWatcher.RegisterStatusNotifierHost string:org.kde.StatusNotifierHost-test ||
    harness_fail "RegisterStatusNotifierHost: dbus-send"
ITEM=$(poll_until 15 _item_of_app) || harness_fail "no StatusNotifierItem of pid $APP_PID registered"
echo "no item while the watcher had no host; registered once the host came"
echo "item $ITEM registered"
registered_again() {
    grep -qx "dropped $ITEM" "$WATCHER_LOG" && [ "$(grep -c "^item $ITEM " "$WATCHER_LOG")" -ge 2 ]
}
poll_until 5 registered_again >/dev/null ||
    harness_fail "the watcher dropped the item and the program did not register again: $(tr '\n' ';' <"$WATCHER_LOG")"
echo "dropped by the watcher: registered again"
# The host draws the item's images: the program's own icon, not empty ones.
dbus-send --session --print-reply --dest="$ITEM" /StatusNotifierItem org.freedesktop.DBus.Properties.Get \
    string:org.kde.StatusNotifierItem string:IconPixmap >"$HARNESS_DIR/pixmap.txt" || harness_fail "no IconPixmap"
out=$(PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$here/../harness/icon_pixels.py" pixmap "$HARNESS_DIR/pixmap.txt" 22 \
    "$icon_png" 2>&1) || harness_fail "IconPixmap: $out"
echo "IconPixmap: $out"
# The tooltip carries the time once the first tick has run.
poll_until 5 eval 'item_tooltip | grep -Eq "[0-9]{1,2}:[0-9]{2}:[0-9]{2}"' >/dev/null ||
    harness_fail "the item's tooltip does not show the time: $(item_tooltip)"
not_shown || harness_fail "a window is on screen after start"

# ---- each kind of activation says the time after the wait

activation_says_time Activate
activation_says_time ContextMenu
activation_says_time SecondaryActivate
not_shown || harness_fail "a window is on screen after the activations"

# ---- two Activates in quick succession are a double-click

silent_from=$(rec_pos)
item Activate && sleep 0.1 && item Activate || harness_fail "dbus-send"
WIN=$(poll_until 5 shown_window) || harness_fail "two quick Activates did not open the window"
pos=$(client_pos "$WIN")
[ "$pos" = "219 171" ] || harness_fail "first shown at $pos, not 219 171"
skips_taskbar "$WIN" || harness_fail "shown on the taskbar: $(xprop -id "$WIN" _NET_WM_STATE)"
echo "double Activate: window $WIN at $pos, off the taskbar"
poll_until 5 eval '[ "$(rec_pos)" -ge "$((silent_from + 1500))" ]' >/dev/null
sounds=$(heard | awk -v f="$silent_from" '$2 + 0 >= f + 0')
[ -z "$sounds" ] || harness_fail "the double Activate said something: $(tr '\n' ' ' <<<"$sounds")"
echo "double Activate: nothing said"

# ---- closing ends the program and takes the item off the bus

wmctrl -i -c "$WIN" || harness_fail "wmctrl -c"
poll_until 5 eval '! harness_alive "$APP_PID"' >/dev/null || harness_fail "the program did not end on close"
wait "$APP_PID"
status=$?
[ "$status" -eq 0 ] || harness_fail "ended with status $status on close"
dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$ITEM" | grep -q 'boolean false' ||
    harness_fail "the item is still on the bus"
echo "close: ended with status 0, item gone"

record_stop
echo "PASS"
