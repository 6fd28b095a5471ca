#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: the time text in a locale whose encoding is not UTF-8 (ja_JP.eucJP, made for the
# test into a folder of its own): the caption and the tray item's tooltip show it in Japanese,
# 23時59分06秒 and so on, not the EUC-JP bytes read as UTF-8. The item is a StatusNotifierItem
# (stand-in watcher), whose tooltip a host reads as text on the bus.
#
#   test_locale_text.sh BINARY SNI_WATCHER
set -u
[ $# -eq 2 ] || {
    echo "usage: $0 BINARY SNI_WATCHER" >&2
    exit 2
}
binary=$(realpath "$1")
watcher=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"
harness_init locale-text

locales="$HARNESS_DIR/locales"
mkdir -p "$locales"
localedef -i ja_JP -f EUC-JP "$locales/ja_JP.eucJP" >"$HARNESS_DIR/log/localedef.log" 2>&1 ||
    harness_fail "localedef (package locales) could not make ja_JP.eucJP"
# The time text as the locale writes it: the hour, 時, the minutes, 分, the seconds, 秒.
japanese_time='[0-9]{2}時[0-9]{2}分[0-9]{2}秒'

x_start || harness_fail "x_start"
bus_start || harness_fail "bus_start"
wm_start || harness_fail "wm_start"
harness_spawn watcher "$watcher"
poll_until 10 grep -qx ready "$HARNESS_DIR/log/watcher.log" >/dev/null || harness_fail "the watcher did not come up"

app_start "$binary" "LOCPATH=$locales" LC_ALL=ja_JP.eucJP

# The bus name the program's item registered under.
item_of_app() {
    local name pid
    for name in $(awk '$1 == "item" {print $2}' "$HARNESS_DIR/log/watcher.log"); do
        pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null | awk '/uint32/ {print $2}')
        [ "$pid" = "$APP_PID" ] && echo "$name" && return 0
    done
    return 1
}
item=$(poll_until 15 item_of_app) || harness_fail "no StatusNotifierItem of pid $APP_PID registered"
tooltip() {
    dbus-send --session --print-reply --dest="$item" /StatusNotifierItem \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:ToolTip
}
tooltip_is_japanese() { tooltip | grep -Eq "\"$japanese_time\""; }
poll_until 5 tooltip_is_japanese >/dev/null ||
    harness_fail "the tooltip does not show the time in Japanese: $(tooltip | grep string | tr '\n' ' ')"

# Two quick activations open the window.
activate() {
    dbus-send --session --type=method_call --dest="$item" /StatusNotifierItem \
        org.kde.StatusNotifierItem.Activate int32:11 int32:11
}
activate && sleep 0.1 && activate || harness_fail "dbus-send"
win=$(poll_until 5 window_of "$APP_PID" '^Pelmar-Clock') || harness_fail "two quick activations did not open the window"
caption() { window_caption "$win"; }
caption_is_japanese() { caption | grep -Eq "^Pelmar-Clock v2\.0      Time:$japanese_time\$"; }
poll_until 3 caption_is_japanese >/dev/null || harness_fail "the caption is '$(caption)'"
echo "ok: caption '$(caption)'; tooltip $(tooltip | grep -Eo "\"$japanese_time\"")"
