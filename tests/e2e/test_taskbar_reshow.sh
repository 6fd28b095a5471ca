#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window stays off the taskbar and the pager through many minimise/re-show cycles under
# openbox: each cycle minimises it through the window manager (it goes to the tray) and opens it
# again with a double-click on the icon. Each time it is shown, _NET_WM_STATE must carry
# _SKIP_TASKBAR and _SKIP_PAGER and keep them when openbox rewrites the property from its own
# record of the window (which it does on any change of state: here "above", on and off).
# Every other cycle holds openbox up (SIGSTOP) from before the program withdraws the window until
# the program has written the property for the new map, so openbox handles that withdraw, and
# drops the window's _NET_WM_STATE for it, only after the write.
#
#   test_taskbar_reshow.sh PELMAR_CLOCK
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"

[ $# -eq 1 ] || {
    echo "usage: $0 PELMAR_CLOCK" >&2
    exit 2
}
binary=$(realpath "$1")
readonly CYCLES=${CYCLES:-12}
readonly TITLE='^Pelmar-Clock'

harness_init taskbar-reshow
desktop_up x bus wm tray

fail() {
    # Nothing stays stopped behind a failure.
    kill -CONT "$WM_PID" "$APP_PID" 2>/dev/null
    [ -n "${WIN:-}" ] && echo "_NET_WM_STATE: $(xprop -id "$WIN" _NET_WM_STATE 2>&1)" >&2
    harness_fail "cycle ${cycle:-0}: $*"
}

shown_window() { window_of "$APP_PID" "$TITLE"; }
# Minimised into the tray: unmapped and withdrawn, not merely iconified by the window manager.
withdrawn() { ! shown_window >/dev/null && ! xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state'; }
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
has_state() { window_has_state "$WIN" "$1"; }
# openbox has handled every event and request that came before: it answered a request made after
# them (one desktop more, then back).
wm_settled() {
    local desktops
    desktops=$(poll_until 5 _harness_desktops) &&
        poll_until 5 _harness_desktops_set $((desktops + 1)) >/dev/null &&
        poll_until 5 _harness_desktops_set "$desktops" >/dev/null
}
# The shown window comes off the taskbar and the pager within 3 s, and stays off when openbox
# writes the property anew from what it holds of the window.
kept_off_taskbar() {
    poll_until 3 skips_taskbar "$WIN" || fail "shown without skip-taskbar and skip-pager"
    wmctrl -i -r "$WIN" -b add,above || fail "wmctrl"
    poll_until 5 has_state ABOVE || fail "openbox did not put the window above"
    wmctrl -i -r "$WIN" -b remove,above || fail "wmctrl"
    poll_until 5 eval '! has_state ABOVE' || fail "openbox did not take the window from above"
    skips_taskbar "$WIN" || fail "skip-taskbar and skip-pager gone once openbox wrote the window's states"
}
# Lines of a watcher's log that come after line FROM and match REGEX (awk, on the line joined
# with the next one: xev prints an event on two lines).
events_after() {
    awk -v from="$2" -v re="$3" 'NR > from {if (prev != "" && (prev " " $0) ~ re) n++; prev = $0}
        END {exit !n}' "$1"
}
lines() { wc -l <"$1"; }

app_start "$binary"
ICON=$(tray_icon_of "$APP_PID") || fail "the icon did not dock in the tray"
dblclick_icon "$ICON" || fail "xdotool double-click"
WIN=$(poll_until 5 shown_window) || fail "the double-click did not open the window"
win_hex=$(printf '0x%x' "$WIN")

# The program's withdraw (a synthetic UnmapNotify sent to the root window) and its writes of the
# window's properties.
harness_spawn root-xev stdbuf -oL xev -root -event substructure
ROOT_LOG=$HARNESS_DIR/log/root-xev.log
harness_spawn win-xev stdbuf -oL xev -id "$WIN" -event property
WIN_LOG=$HARNESS_DIR/log/win-xev.log
# Both watch once they see a request of ours to openbox and its answer.
poll_until 5 eval 'wmctrl -i -r "$WIN" -b toggle,below; events_after "$ROOT_LOG" 0 "_NET_WM_STATE" &&
    events_after "$WIN_LOG" 0 "_NET_WM_STATE"' >/dev/null || fail "the event watchers see nothing"
wmctrl -i -r "$WIN" -b remove,below || fail "wmctrl"
poll_until 5 eval '! has_state BELOW' || fail "openbox did not take the window from below"

held=0
for ((cycle = 1; cycle <= CYCLES; cycle++)); do
    kept_off_taskbar
    if ((cycle % 2 == 0)); then
        # The program is held while openbox iconifies the window and passes on the double-click
        # (openbox holds clicks on the panel until it has seen them), then openbox while the
        # program withdraws the window and, for the double-click, maps it again.
        kill -STOP "$APP_PID"
        xdotool windowminimize "$WIN" || fail "xdotool windowminimize"
        poll_until 5 iconic "$WIN" >/dev/null || fail "openbox did not iconify the window"
        dblclick_icon "$ICON" || fail "xdotool double-click"
        wm_settled || fail "openbox does not answer"
        kill -STOP "$WM_PID"
        root_from=$(lines "$ROOT_LOG")
        win_from=$(lines "$WIN_LOG")
        kill -CONT "$APP_PID"
        poll_until 5 events_after "$ROOT_LOG" "$root_from" "UnmapNotify event.*synthetic YES.*window $win_hex," ||
            fail "the program did not withdraw the iconified window"
        poll_until 5 events_after "$WIN_LOG" "$win_from" "_NET_WM_STATE.*PropertyNewValue" ||
            fail "the program did not write the window's states for the new map"
        kill -CONT "$WM_PID"
        held=$((held + 1))
    else
        xdotool windowminimize "$WIN" || fail "xdotool windowminimize"
        poll_until 5 withdrawn "$WIN" >/dev/null || fail "minimising did not send the window to the tray"
        dblclick_icon "$ICON" || fail "xdotool double-click"
    fi
    poll_until 5 shown_window >/dev/null || fail "the double-click did not show the window again"
done
kept_off_taskbar
echo "$CYCLES re-shows ($held with openbox held up over the withdraw): skip-taskbar and skip-pager kept"
echo PASS
