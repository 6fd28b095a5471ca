#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tray when the session bus misbehaves, on a private X display, bus and sound server:
#
#   test_tray_bus.sh SCENARIO PELMAR_CLOCK TONECODE SNI_WATCHER
#     silent-at-start  the bus daemon is stopped (SIGSTOP) before the program starts: the XEmbed
#                      icon comes within a few seconds, one line on stderr says the bus does not
#                      answer, a click on the icon speaks, SIGTERM ends the program within 1 s
#     silent-at-exit   the icon is a StatusNotifierItem and the bus is stopped under it: SIGTERM
#                      still ends the program within 1 s
#     bus-lost         the icon is a StatusNotifierItem beside an XEmbed tray and the bus daemon is
#                      killed: the XEmbed icon comes within a few seconds and a click on it speaks
#     flood            a peer sends 30000 reads of IconPixmap and never reads a reply: the
#                      program's memory stays within a few MB of idle and it answers another
#                      peer's read at once meanwhile
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"
# shellcheck source=../harness/sni.sh
. "$here/../harness/sni.sh"

[ $# -eq 4 ] || {
    echo "usage: $0 silent-at-start|silent-at-exit|bus-lost|flood PELMAR_CLOCK TONECODE SNI_WATCHER" >&2
    exit 2
}
scenario=$1
binary=$(realpath "$2")
tonecode=$(realpath "$3")
watcher=$(realpath "$4")

readonly CLICK_WAIT_MS=400
readonly CLICK_LATE_MS=300 # see test_tray.sh
readonly REC_SLACK_MS=20 # see test_tray.sh
readonly ICON_MS=5000    # "within a few seconds": the program's own wait for the bus is 1.5 s
readonly END_MS=1000
# Idle, the program holds about 31 MB; a flood of reads it answered in full grew it to 3 GB.
readonly FLOOD_GROWTH_KB=8192
readonly FLOOD_CALLS=30000

harness_init "tray-bus-$scenario"
desktop_up x bus wm sound clips record

start_watcher() {
    harness_spawn watcher "$watcher"
    poll_until 10 grep -qx ready "$HARNESS_DIR/log/watcher.log" >/dev/null || harness_fail "the watcher did not come up"
}

app_item() {
    ITEM=$(poll_until 10 sni_item_of "$APP_PID") || harness_fail "the program registered no item"
    echo "item: $ITEM"
}

# Waits for the XEmbed icon in trayer, at most ICON_MS after FROM (ms); sets ICON.
xembed_icon_within() {
    local from=$1 took
    ICON=$(TRAY_ICON_TIMEOUT_S=$((ICON_MS / 1000 + 1)) tray_icon_of "$APP_PID") || harness_fail "no XEmbed icon"
    took=$(($(harness_now_ms) - from))
    [ "$took" -le "$ICON_MS" ] || harness_fail "the XEmbed icon came only after $took ms"
    echo "XEmbed icon $ICON after $took ms"
}

click_speaks() {
    local press
    press=$(rec_pos)
    click_icon "$ICON" 1 || harness_fail "xdotool click"
    phrase_after "$press" "$1" press
}

# Sends SIGTERM and checks the program is gone within END_MS, with status 0.
ends_when_told() {
    local from took
    from=$(harness_now_ms)
    kill -TERM "$APP_PID"
    poll_until 5 eval '! harness_alive "$APP_PID"' >/dev/null || harness_fail "still running 5 s after SIGTERM"
    took=$(($(harness_now_ms) - from))
    wait "$APP_PID"
    local status=$?
    [ "$took" -le "$END_MS" ] || harness_fail "SIGTERM took $took ms"
    [ "$status" -eq 0 ] || harness_fail "ended with status $status"
    echo "SIGTERM: ended in $took ms, status 0"
}

rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

case "$scenario" in
silent-at-start)
    tray_start || harness_fail "no tray"
    kill -STOP "$DBUS_SESSION_BUS_PID"
    from=$(harness_now_ms)
    app_start "$binary"
    xembed_icon_within "$from"
    lines=$(grep -c 'session bus does not answer' "$HARNESS_DIR/log/app.log")
    [ "$lines" -eq 1 ] || harness_fail "$lines lines say the bus does not answer: $(cat "$HARNESS_DIR/log/app.log")"
    echo "stderr: $(grep 'session bus' "$HARNESS_DIR/log/app.log")"
    click_speaks "left click, bus stopped"
    ends_when_told
    ;;
silent-at-exit)
    start_watcher
    app_start "$binary"
    app_item
    # A tick or two with the bus stopped: the tooltip's signals queue up meanwhile.
    kill -STOP "$DBUS_SESSION_BUS_PID"
    sleep 2
    ends_when_told
    ;;
bus-lost)
    tray_start || harness_fail "no tray"
    start_watcher
    app_start "$binary"
    app_item
    [ -z "$(_harness_tray_icon_now "$APP_PID")" ] || harness_fail "an XEmbed icon beside the item"
    from=$(harness_now_ms)
    kill -KILL "$DBUS_SESSION_BUS_PID"
    xembed_icon_within "$from"
    harness_alive "$APP_PID" || harness_fail "the program ended with the bus"
    click_speaks "left click after the bus died"
    ends_when_told
    ;;
flood)
    start_watcher
    app_start "$binary"
    app_item
    # Settled: the icon's images are made and the first ticks are past.
    sleep 2
    idle=$(rss_kb "$APP_PID")
    harness_spawn flood /usr/bin/python3 "$here/../harness/dbus_flood.py" "$ITEM" "$FLOOD_CALLS"
    poll_until 30 grep -q "^sent $FLOOD_CALLS" "$HARNESS_DIR/log/flood.log" >/dev/null ||
        harness_fail "the flood was not sent: $(tail -3 "$HARNESS_DIR/log/flood.log")"
    # Another peer (a host) is answered meanwhile.
    from=$(harness_now_ms)
    tip=$(timeout 5 dbus-send --session --print-reply --reply-timeout=1000 --dest="$ITEM" /StatusNotifierItem \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:ToolTip) ||
        harness_fail "no answer to a host's read during the flood"
    took=$(($(harness_now_ms) - from))
    [ "$took" -le 1000 ] || harness_fail "a host's read took $took ms during the flood"
    echo "a host's read of ToolTip during the flood: answered in $took ms"
    peak=$idle
    for _ in 1 2 3 4 5 6; do
        sleep 1
        now=$(rss_kb "$APP_PID")
        [ "$now" -gt "$peak" ] && peak=$now
    done
    growth=$((peak - idle))
    echo "memory: idle $idle kB, at most $peak kB during the flood (+$growth kB)"
    [ "$growth" -le "$FLOOD_GROWTH_KB" ] || harness_fail "the flood grew the program by $growth kB"
    grep -q 'asks faster than it reads' "$HARNESS_DIR/log/app.log" || harness_fail "the flooding peer was not named"
    ends_when_told
    ;;
*)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
record_stop
echo "PASS"
