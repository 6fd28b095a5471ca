#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Self-check of the desktop harness: brings every piece up in a child shell and checks that each
# answers, then checks that the child's cleanup left no process and no scratch dir behind: when
# the child ends normally, when it is sent SIGTERM halfway, and when its deadline runs out.
#
#   test_harness.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)

# ---- the child: runs under the harness and reports what it started
if [ "${1:-}" = --child ]; then
    mode=$2 report=$3
    # shellcheck source=../harness/desktop.sh
    . "$here/../harness/desktop.sh"
    HARNESS_PID_FILE="$report/pids"
    [ "$mode" = deadline ] && HARNESS_DEADLINE_S=6
    harness_init harness-check
    echo "$HARNESS_DIR" >"$report/dir"

    x_start || harness_fail "x_start"
    [[ $DISPLAY =~ ^:[0-9]+$ ]] || harness_fail "DISPLAY is '$DISPLAY'"
    xdpyinfo | grep -q '1024x768 pixels' || harness_fail "screen is not 1024x768"

    bus_start || harness_fail "bus_start"
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetId >/dev/null || harness_fail "the session bus does not answer"
    case $DBUS_SESSION_BUS_ADDRESS in
    *"$HARNESS_DIR"* | unix:abstract=* | unix:path=/tmp/*) ;;
    *) harness_fail "bus address $DBUS_SESSION_BUS_ADDRESS" ;;
    esac

    wm_start || harness_fail "wm_start"
    wmctrl -m | grep -qi '^Name: *Openbox' || harness_fail "window manager is not openbox: $(wmctrl -m)"

    tray_start || harness_fail "tray_start"
    xwininfo -id "$TRAY_PANEL" | grep -q '"panel"' || harness_fail "TRAY_PANEL $TRAY_PANEL is not the panel"
    harness_viewable "$TRAY_PANEL" || harness_fail "the tray panel is not mapped"

    sound_start || harness_fail "sound_start"
    pactl info | grep -q '^Default Sink: nullnr$' || harness_fail "default sink is not nullnr: $(pactl info)"
    recording_start "$HARNESS_DIR/rec.wav" || harness_fail "recording_start"

    # The program's pid under a faked clock, started from its folder: a probe that writes the time
    # it sees and its working dir, then becomes a long sleep in the same process.
    mkdir -p "$HARNESS_DIR/app"
    cat >"$HARNESS_DIR/app/probe" <<'EOF'
#!/bin/bash
date '+%F %H:%M' >seen.tmp && pwd >>seen.tmp && mv seen.tmp seen
exec sleep 600
EOF
    chmod +x "$HARNESS_DIR/app/probe"
    APP_DIR="$HARNESS_DIR/app" FAKETIME_AT='2026-12-20 21:21:05' app_start "$HARNESS_DIR/app/probe" PROBE=1
    poll_until 10 test -s "$HARNESS_DIR/app/seen" || harness_fail "the probe did not run"
    seen=$(cat "$HARNESS_DIR/app/seen")
    [ "$seen" = "$(printf '2026-12-20 21:21\n%s' "$HARNESS_DIR/app")" ] ||
        harness_fail "probe saw '$seen'"
    poll_until 5 grep -q sleep "/proc/$APP_PID/cmdline" || harness_fail "APP_PID $APP_PID is not the program"
    tr '\0' '\n' <"/proc/$APP_PID/environ" | grep -qx PROBE=1 || harness_fail "extra environment not passed"

    echo "child: all pieces up (pids ${HARNESS_PIDS[*]})"
    if [ "$mode" != normal ]; then
        harness_spawn idle sleep 600
        echo ready >"$report/ready"
        wait "$HARNESS_LAST_PID"
    fi
    exit 0
fi

# ---- the parent
fail=0
check() {
    if "$@"; then return 0; fi
    echo "FAIL: $*" >&2
    fail=1
}

# shellcheck source=../harness/proc.sh
. "$here/../harness/proc.sh"

# True once PID has exited (a zombie not yet reaped by its parent counts as gone).
gone() { ! harness_alive "$1"; }

# Live processes that carry the child's scratch dir in their environment: anything the harness
# started, or that those started in turn, inherits it.
strays() {
    local dir=$1 env
    for env in /proc/[0-9]*/environ; do
        if { tr '\0' '\n' <"$env"; } 2>/dev/null | grep -qxF "HARNESS_DIR=$dir"; then
            env=${env#/proc/}
            echo "${env%/environ}"
        fi
    done
}

child_pid=
report=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-harness-check.XXXXXX") || exit 1
trap '[ -n "$child_pid" ] && kill -TERM "$child_pid" 2>/dev/null; rm -rf "$report"' EXIT

# Runs the child in MODE and checks its leftovers: "normal" ends by itself, "wait" is sent SIGTERM
# once up, "deadline" waits for its watchdog.
round() {
    local mode=$1 started rc
    rm -rf "${report:?}"/*
    started=$SECONDS
    bash "$0" --child "$mode" "$report" &
    child_pid=$!
    if [ "$mode" = wait ]; then
        local deadline=$((SECONDS + 60))
        until [ -f "$report/ready" ] || [ "$SECONDS" -ge "$deadline" ] || ! kill -0 "$child_pid" 2>/dev/null; do
            sleep 0.05
        done
        check test -f "$report/ready"
        kill -TERM "$child_pid"
    fi
    wait "$child_pid"
    rc=$?
    child_pid=
    if [ "$mode" != normal ]; then
        check test "$rc" -eq 143
    else
        check test "$rc" -eq 0
    fi
    echo "round $mode: child ended with $rc after $((SECONDS - started)) s"

    local pids dir pid
    pids=$(cat "$report/pids" 2>/dev/null)
    dir=$(cat "$report/dir" 2>/dev/null)
    # Xvfb, bus, openbox, trayer, pulseaudio, parecord, probe (+ idle).
    check test "$(wc -w <<<"$pids")" -ge 7
    for pid in $pids; do
        check gone "$pid"
    done
    check test -n "$dir"
    check test ! -e "$dir"
    local left
    left=$(strays "$dir")
    check test -z "$left"
    [ -n "$left" ] && ps -o pid,ppid,cmd -p "$(tr '\n' ',' <<<"$left" | sed 's/,$//')" >&2
}

round normal
round wait
round deadline
[ "$fail" = 0 ] && echo "PASS" || echo "FAILED"
exit "$fail"
