# SPDX-License-Identifier: MIT
# Private headless PulseAudio server and a recorder of its null sink, for tests. Source this file.
#
#   pulse_start DIR     start a server with its state under DIR (DIR/run, DIR/home, DIR/pulse.log);
#                       exports PULSE_SERVER, PULSE_COOKIE, PULSE_PID and writes DIR/pulse.pid
#   pulse_stop [DIR]    stop the server started for DIR (default: the last pulse_start)
#   pulse_wait_gone PID wait until PID has exited (after a kill -9 and before a restart)
#   record_start FILE   record the null sink's monitor into FILE (22050 Hz mono s16 WAV);
#                       returns once samples are being written (a clip played right after that is
#                       captured whole, with the null sink's norewinds=1); exports RECORD_PID
#   record_stop [MS]    once MS (default 100) more ms of sound have been captured, so that the end
#                       of what is playing now is in the file, stop the recorder with SIGINT (the
#                       WAV header is finalised) and wait for it
#
# Every process is stopped by its own pid, never by name: other tests run the same programs.
# Several tests may run at once, each with its own DIR.

PULSE_START_TIMEOUT_S=${PULSE_START_TIMEOUT_S:-10}

# Polls "$@" every 20 ms until it succeeds or `seconds` have passed.
_pulse_poll() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.02
    done
}

# True while PID is a live process (a zombie counts as gone).
_pulse_alive() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

pulse_wait_gone() {
    local pid=$1
    # Reaps it when it is our own child; otherwise another parent does.
    if ! _pulse_alive "$pid"; then
        wait "$pid" 2>/dev/null || true
        return 0
    fi
    _pulse_poll 10 eval "! _pulse_alive $pid"
    local rc=$?
    wait "$pid" 2>/dev/null || true
    return $rc
}

pulse_start() {
    local dir
    dir=$(realpath -m "$1") || return 1
    mkdir -p "$dir/run" "$dir/home" || return 1
    chmod 0700 "$dir/run" "$dir/home"
    # A server killed before may have left its pid file behind; it must be gone by now.
    if [ -f "$dir/pulse.pid" ] && _pulse_alive "$(cat "$dir/pulse.pid")"; then
        echo "pulse_start: a server for $dir still runs" >&2
        return 1
    fi
    rm -f "$dir/run/pulse/pid"
    XDG_RUNTIME_DIR="$dir/run" HOME="$dir/home" DBUS_SESSION_BUS_ADDRESS=disabled: \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --log-target=stderr \
        -L "module-null-sink sink_name=nullnr rate=22050 channels=1 norewinds=1" \
        -L module-native-protocol-unix </dev/null >>"$dir/pulse.log" 2>&1 &
    PULSE_PID=$!
    disown "$PULSE_PID" # no job notice when a test kills it; bash still reaps it
    echo "$PULSE_PID" >"$dir/pulse.pid"
    PULSE_DIR=$dir
    export PULSE_PID PULSE_DIR
    export PULSE_SERVER="unix:$dir/run/pulse/native"
    # Clients authenticate by uid on the socket; pointing them at the server's cookie keeps them
    # from creating one in the real home.
    export PULSE_COOKIE="$dir/home/.config/pulse/cookie"
    if ! _pulse_poll "$PULSE_START_TIMEOUT_S" eval '_pulse_alive $PULSE_PID && pactl info >/dev/null 2>&1'; then
        echo "pulse_start: server did not come up; log:" >&2
        tail -n 20 "$dir/pulse.log" >&2
        pulse_stop "$dir"
        return 1
    fi
    pactl set-default-sink nullnr
}

pulse_stop() {
    local dir=${1:-$PULSE_DIR}
    local pid
    [ -n "$dir" ] && [ -f "$dir/pulse.pid" ] || return 0
    pid=$(cat "$dir/pulse.pid")
    if _pulse_alive "$pid"; then
        kill -CONT "$pid" 2>/dev/null || true # a test may have stopped it
        kill -TERM "$pid" 2>/dev/null || true
        if ! _pulse_poll 5 eval "! _pulse_alive $pid"; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    pulse_wait_gone "$pid"
    rm -f "$dir/pulse.pid"
}

record_start() {
    local file=$1
    rm -f "$file"
    parecord --device=nullnr.monitor --latency-msec=10 --rate=22050 --channels=1 --format=s16le \
        --file-format=wav "$file" </dev/null >/dev/null 2>>"${PULSE_DIR:-/tmp}/record.log" &
    RECORD_PID=$!
    RECORD_FILE=$file
    disown "$RECORD_PID"
    export RECORD_PID RECORD_FILE
    # Recording has begun once sample data follows the 44-byte header.
    if ! _pulse_poll 10 eval '_pulse_alive $RECORD_PID && [ "$(stat -c %s "$file" 2>/dev/null || echo 0)" -gt 1000 ]'; then
        echo "record_start: recorder did not start" >&2
        record_stop
        return 1
    fi
}

record_stop() {
    local tail_ms=${1:-100}
    [ -n "${RECORD_PID:-}" ] || return 0
    if _pulse_alive "$RECORD_PID" && [ -n "${RECORD_FILE:-}" ]; then
        # 22050 Hz mono s16: 44.1 bytes a ms. A stalled server may never deliver them.
        local want=$(($(stat -c %s "$RECORD_FILE" 2>/dev/null || echo 0) + tail_ms * 441 / 10))
        _pulse_poll 2 eval '! _pulse_alive $RECORD_PID || [ "$(stat -c %s "$RECORD_FILE" 2>/dev/null || echo 0)" -ge '"$want"' ]' || true
    fi
    if _pulse_alive "$RECORD_PID"; then
        kill -INT "$RECORD_PID" 2>/dev/null || true
        if ! _pulse_poll 5 eval "! _pulse_alive $RECORD_PID"; then
            kill -KILL "$RECORD_PID" 2>/dev/null || true
        fi
    fi
    pulse_wait_gone "$RECORD_PID"
    RECORD_PID=
    RECORD_FILE=
}
