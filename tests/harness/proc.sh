# SPDX-License-Identifier: MIT
# Processes and polling for the test harness, shared by every part of it. Source this file.
#
#   harness_alive PID          true while PID is a live process; a zombie counts as gone
#   poll_until TIMEOUT_S CMD   runs CMD every 50 ms until it succeeds or TIMEOUT_S (may be
#                              fractional) have passed; prints what the successful run printed
#   harness_now_ms             the wall clock in ms, of this shell (which runs without libfaketime)

harness_alive() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

poll_until() {
    local timeout=$1
    shift
    local deadline out
    deadline=$(harness_now_ms)
    deadline=$((deadline + $(awk -v s="$timeout" 'BEGIN {printf "%d\n", s * 1000}')))
    while :; do
        if out=$("$@" 2>/dev/null); then
            [ -n "$out" ] && printf '%s\n' "$out"
            return 0
        fi
        [ "$(harness_now_ms)" -ge "$deadline" ] && return 1
        sleep 0.05
    done
}

harness_now_ms() {
    local t=${EPOCHREALTIME/[.,]/}
    echo $((t / 1000))
}
