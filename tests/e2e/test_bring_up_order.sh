#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Restored from the tray, the window comes up with the focus however the restore's second request
# falls against the first (bring_up_order ORDER): before the compositor has shown the window,
# between its showing and the activation request, and after the request. The window is brought
# up with a launcher's xdg-activation token while another program's window has the focus, and
# sway is set to give the focus on such a request and never to a window just because it is new:
# a request that is lost, or a window mapped again after the token was used, leaves the focus
# with the other window.
#
#   test_bring_up_order.sh BRING_UP_ORDER WAYLAND_TOKEN
set -u
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 2 ] || {
    echo "usage: $0 BRING_UP_ORDER WAYLAND_TOKEN" >&2
    exit 2
}
# shellcheck source=../harness/wayland.sh
. "$here/../harness/wayland.sh"
wayland_unprivileged "$0" "$@"
program=$(realpath "$1")
token_tool=$(realpath "$2")
readonly LIMIT_S=10

harness_init bring-up-order
fail() { wayland_fail "$@"; }
bus_start || fail "no session bus"
sway_start || fail "no compositor"
swaymsg -q 'focus_on_window_activation focus' || fail "swaymsg focus_on_window_activation"

other_window_start || fail "the other window did not take the focus"
other=$OTHER_PID

for order in before-expose after-expose after-request; do
    fifo="$HARNESS_DIR/run/$order.in"
    mkfifo "$fifo" || fail "mkfifo"
    # The token is written once sway's rule for the new window is in place.
    harness_spawn "$order" env QT_QPA_PLATFORM=wayland sh -c 'exec "$0" "$1" <"$2"' "$program" "$order" "$fifo"
    pid=$HARNESS_LAST_PID
    exec {feed}>"$fifo"
    swaymsg -q "no_focus [pid=$pid]" || fail "swaymsg no_focus"
    token=$("$token_tool") || fail "no activation token from the compositor"
    echo "$token" >&"$feed"
    up() { sway_views_of "$pid" | awk '$2 == "true" && $3 == "true"' | grep -q .; }
    poll_until "$LIMIT_S" up >/dev/null || fail "$order: the window did not come up with the focus"
    # Mapped again after coming up, the window would lose the focus to the other one.
    sleep 1
    up || fail "$order: the window lost the focus after coming up"
    echo "$order: the window came up with the focus"
    exec {feed}>&-
    harness_stop_pid "$pid"
    swaymsg -q "[pid=$other] focus" || fail "swaymsg focus"
    poll_until "$LIMIT_S" other_focused >/dev/null || fail "the other window did not take the focus back"
done
echo "PASS"
