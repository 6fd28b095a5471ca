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
#
# With PELMAR_SOUND_SERVER=pipewire, pulse_start brings up PipeWire instead, with the same API:
# a session bus of its own (WirePlumber needs one), pipewire, wireplumber and pipewire-pulse, all
# under DIR, and the same null sink made as a PipeWire node. PULSE_PID (DIR/pulse.pid) is then
# pipewire-pulse, the process that speaks the protocol: a test stops or kills that one, and a
# pulse_start after such a kill starts only it again while the rest still runs. pulse_stop stops
# all of them.

# shellcheck source=proc.sh
. "$(dirname "${BASH_SOURCE[0]}")/proc.sh"

PULSE_START_TIMEOUT_S=${PULSE_START_TIMEOUT_S:-10}

pulse_wait_gone() {
    local pid=$1
    # Reaps it when it is our own child; otherwise another parent does.
    if ! harness_alive "$pid"; then
        wait "$pid" 2>/dev/null || true
        return 0
    fi
    poll_until 10 eval "! harness_alive $pid"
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
    if [ -f "$dir/pulse.pid" ] && harness_alive "$(cat "$dir/pulse.pid")"; then
        echo "pulse_start: a server for $dir still runs" >&2
        return 1
    fi
    rm -f "$dir/run/pulse/pid"
    PULSE_DIR=$dir
    export PULSE_DIR
    export PULSE_SERVER="unix:$dir/run/pulse/native"
    # Clients authenticate by uid on the socket; pointing them at the server's cookie keeps them
    # from creating one in the real home.
    export PULSE_COOKIE="$dir/home/.config/pulse/cookie"
    if [ "${PELMAR_SOUND_SERVER:-pulseaudio}" = pipewire ]; then
        if ! _pipewire_start "$dir"; then
            echo "pulse_start: PipeWire did not come up; log:" >&2
            tail -n 20 "$dir/pulse.log" >&2
            pulse_stop "$dir"
            return 1
        fi
    else
        XDG_RUNTIME_DIR="$dir/run" HOME="$dir/home" DBUS_SESSION_BUS_ADDRESS=disabled: \
            pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --log-target=stderr \
            -L "module-null-sink sink_name=nullnr rate=22050 channels=1 norewinds=1" \
            -L module-native-protocol-unix </dev/null >>"$dir/pulse.log" 2>&1 &
        PULSE_PID=$!
        disown "$PULSE_PID" # no job notice when a test kills it; bash still reaps it
        echo "$PULSE_PID" >"$dir/pulse.pid"
        export PULSE_PID
    fi
    if ! poll_until "$PULSE_START_TIMEOUT_S" eval 'harness_alive $PULSE_PID && pactl info >/dev/null 2>&1'; then
        echo "pulse_start: server did not come up; log:" >&2
        tail -n 20 "$dir/pulse.log" >&2
        pulse_stop "$dir"
        return 1
    fi
    if [ "${PELMAR_SOUND_SERVER:-pulseaudio}" = pipewire ] &&
        ! poll_until "$PULSE_START_TIMEOUT_S" eval 'pactl list short sinks 2>/dev/null | grep -q nullnr'; then
        echo "pulse_start: no null sink on PipeWire; log:" >&2
        tail -n 20 "$dir/pulse.log" >&2
        pulse_stop "$dir"
        return 1
    fi
    pactl set-default-sink nullnr
}

# Starts the PipeWire side for DIR: the bus, pipewire and wireplumber unless they still run
# (then only pipewire-pulse, after a test killed it). Sets PULSE_PID to pipewire-pulse.
_pipewire_start() {
    local dir=$1
    # GIO would have the bus start GVfs for wireplumber, a process the test did not start, with the
    # real home.
    local env=(env XDG_RUNTIME_DIR="$dir/run" HOME="$dir/home" XDG_CONFIG_HOME="$dir/config"
        DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/run/bus" PIPEWIRE_RUNTIME_DIR="$dir/run"
        GIO_USE_VFS=local GSETTINGS_BACKEND=memory)
    # No Bluetooth: its monitor asks systemd-logind for the seat, and where none runs (a
    # container, a chroot) wireplumber gives up and leaves the server without a session manager.
    mkdir -p "$dir/config/wireplumber/bluetooth.lua.d"
    echo 'bluez_monitor.enabled = false' >"$dir/config/wireplumber/bluetooth.lua.d/80-no-bluetooth.lua"
    if ! { [ -f "$dir/pipewire.pid" ] && harness_alive "$(cat "$dir/pipewire.pid")"; }; then
        rm -f "$dir/run/bus" "$dir/run/pipewire-0" "$dir/run/pipewire-0.lock"
        dbus-daemon --session --address="unix:path=$dir/run/bus" --nofork --nopidfile \
            </dev/null >>"$dir/pulse.log" 2>&1 &
        echo "$!" >"$dir/bus.pid"
        disown "$!"
        poll_until "$PULSE_START_TIMEOUT_S" test -S "$dir/run/bus" || return 1
        "${env[@]}" pipewire </dev/null >>"$dir/pulse.log" 2>&1 &
        echo "$!" >"$dir/pipewire.pid"
        disown "$!"
        poll_until "$PULSE_START_TIMEOUT_S" test -S "$dir/run/pipewire-0" || return 1
        "${env[@]}" wireplumber </dev/null >>"$dir/pulse.log" 2>&1 &
        echo "$!" >"$dir/wireplumber.pid"
        disown "$!"
        # The node stays after pw-cli has gone (object.linger); the rate and the one channel are
        # those the recorder and the tone decoder work at.
        poll_until "$PULSE_START_TIMEOUT_S" "${env[@]}" pw-cli create-node adapter \
            '{ factory.name=support.null-audio-sink node.name=nullnr media.class=Audio/Sink
               object.linger=true audio.position=[MONO] audio.rate=22050 }' >/dev/null 2>&1 || return 1
    fi
    "${env[@]}" pipewire-pulse </dev/null >>"$dir/pulse.log" 2>&1 &
    PULSE_PID=$!
    disown "$PULSE_PID"
    echo "$PULSE_PID" >"$dir/pulse.pid"
    export PULSE_PID
}

pulse_stop() {
    local dir=${1:-$PULSE_DIR}
    local name pid
    [ -n "$dir" ] || return 0
    # The server first; PipeWire's other processes after it, where there are any.
    for name in pulse wireplumber pipewire bus; do
        [ -f "$dir/$name.pid" ] || continue
        pid=$(cat "$dir/$name.pid")
        if harness_alive "$pid"; then
            kill -CONT "$pid" 2>/dev/null || true # a test may have stopped it
            kill -TERM "$pid" 2>/dev/null || true
            if ! poll_until 5 eval "! harness_alive $pid"; then
                kill -KILL "$pid" 2>/dev/null || true
            fi
        fi
        pulse_wait_gone "$pid"
        rm -f "$dir/$name.pid"
    done
}

record_start() {
    local file=$1 latency=10
    # PulseAudio's null sink renders in blocks as long as the lowest latency asked of it (2 s
    # without a recorder), which would cut a recording: the recorder keeps it low. PipeWire's
    # graph runs at the lowest latency its clients ask for: at 10 ms it leaves holes in every
    # stream, paplay's too, on a busy machine; at 25 ms none, and its quantum (1024 frames) stays
    # what it is on a desktop by default.
    [ "${PELMAR_SOUND_SERVER:-pulseaudio}" = pipewire ] && latency=25
    rm -f "$file"
    parecord --device=nullnr.monitor --latency-msec="$latency" --rate=22050 --channels=1 --format=s16le \
        --file-format=wav "$file" </dev/null >/dev/null 2>>"${PULSE_DIR:-/tmp}/record.log" &
    RECORD_PID=$!
    RECORD_FILE=$file
    disown "$RECORD_PID"
    export RECORD_PID RECORD_FILE
    # Recording has begun once sample data follows the 44-byte header.
    if ! poll_until 10 eval 'harness_alive $RECORD_PID && [ "$(stat -c %s "$file" 2>/dev/null || echo 0)" -gt 1000 ]'; then
        echo "record_start: recorder did not start" >&2
        record_stop
        return 1
    fi
}

record_stop() {
    local tail_ms=${1:-100}
    [ -n "${RECORD_PID:-}" ] || return 0
    if harness_alive "$RECORD_PID" && [ -n "${RECORD_FILE:-}" ]; then
        # 22050 Hz mono s16: 44.1 bytes a ms. A stalled server may never deliver them.
        local want=$(($(stat -c %s "$RECORD_FILE" 2>/dev/null || echo 0) + tail_ms * 441 / 10))
        poll_until 2 eval '! harness_alive $RECORD_PID || [ "$(stat -c %s "$RECORD_FILE" 2>/dev/null || echo 0)" -ge '"$want"' ]' || true
    fi
    if harness_alive "$RECORD_PID"; then
        kill -INT "$RECORD_PID" 2>/dev/null || true
        if ! poll_until 5 eval "! harness_alive $RECORD_PID"; then
            kill -KILL "$RECORD_PID" 2>/dev/null || true
        fi
    fi
    pulse_wait_gone "$RECORD_PID"
    RECORD_PID=
    RECORD_FILE=
}
