# SPDX-License-Identifier: MIT
# A private desktop for end-to-end tests: X server, session bus, window manager, tray host, sound
# server and the program under test, each started in the background and stopped by its own pid.
# Source this file (it sources pulse.sh next to it), then call harness_init first.
#
# Several tests run at once, alongside other users of the same programs: the display is picked by
# Xvfb itself (-displayfd), every socket and config lives in the test's scratch dir, and nothing is
# ever stopped by name.

# shellcheck source=pulse.sh
. "$(dirname "${BASH_SOURCE[0]}")/pulse.sh"
_HARNESS_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

HARNESS_START_TIMEOUT_S=${HARNESS_START_TIMEOUT_S:-15}
# The test is sent SIGTERM after this long, so that its cleanup still runs before ctest's own
# timeout (180 s) would kill the shell alone and leave its servers behind.
HARNESS_DEADLINE_S=${HARNESS_DEADLINE_S:-150}
HARNESS_STOP_GRACE_S=${HARNESS_STOP_GRACE_S:-3}
TRAY_ICON_TIMEOUT_S=${TRAY_ICON_TIMEOUT_S:-15}

# Everything the test started, oldest first. HARNESS_STEPS are the commands that stop them; the
# cleanup runs them newest first. HARNESS_PIDS is kept for the self-check.
HARNESS_STEPS=()
HARNESS_PIDS=()
HARNESS_LAST_PID=

# join_dropouts
#   Filters `tonecode decode` output into its sounds, "NAME START_MS END_MS", with a tone clip
#   (120 ms) broken by a short dropout read as one (join_dropouts.awk says when).
join_dropouts() {
    awk -v clip=120 -v gap=40 -f "$_HARNESS_LIB/join_dropouts.awk"
}

# harness_init NAME
#   Makes the scratch dir HARNESS_DIR (mktemp -d under ${TMPDIR:-/tmp}), gives the test a private
#   HOME, XDG dirs and runtime dir inside it, keeps off any outside bus or sound server, and sets
#   the one cleanup trap: on EXIT, INT or TERM everything started is stopped, newest first, and the
#   scratch dir removed unless KEEP_ARTIFACTS=1. Starts the deadline watchdog (HARNESS_DEADLINE_S).
harness_init() {
    local name=${1:-e2e}
    HARNESS_NAME=$name
    HARNESS_DIR=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-$name.XXXXXX") || return 1
    export HARNESS_DIR HARNESS_NAME
    mkdir -p "$HARNESS_DIR/home" "$HARNESS_DIR/config" "$HARNESS_DIR/cache" "$HARNESS_DIR/data" \
        "$HARNESS_DIR/run" "$HARNESS_DIR/log"
    chmod 0700 "$HARNESS_DIR/run"
    export HOME="$HARNESS_DIR/home"
    export XDG_CONFIG_HOME="$HARNESS_DIR/config"
    export XDG_CACHE_HOME="$HARNESS_DIR/cache"
    export XDG_DATA_HOME="$HARNESS_DIR/data"
    export XDG_RUNTIME_DIR="$HARNESS_DIR/run"
    # Until bus_start and pulse_start, nothing may reach (or autolaunch) a bus or a sound server.
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    export PULSE_SERVER="unix:$HARNESS_DIR/run/no-sound-server"
    # No accessibility bus: it would be activated on our bus as a process we did not start.
    export NO_AT_BRIDGE=1
    unset DISPLAY WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_PID
    trap '_harness_cleanup' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    _harness_watchdog "$$" &
    _harness_register "$!" "harness_stop_pid $!"
}

# desktop_up PIECE...
#   The private desktop of a test in one call, each PIECE in the order given, failing the test
#   (harness_fail) with what did not come up:
#     x           Xvfb (x_start)                   bus      the session bus (bus_start)
#     system-bus  a stand-in system bus            wm       openbox (wm_start)
#     tray        trayer (tray_start)              sound    the PulseAudio server (sound_start)
#     clips       the tone-coded clips in APP_DIR/WAV (APP_DIR defaults to $HARNESS_DIR/app),
#                 made by the test's $tonecode
#     record      the null sink's monitor recorded into REC ($HARNESS_DIR/rec.wav), read live
#                 (live_recording.sh)
desktop_up() {
    local piece
    for piece in "$@"; do
        case "$piece" in
        x) x_start || harness_fail "no X server" ;;
        bus) bus_start || harness_fail "no session bus" ;;
        system-bus) system_bus_start || harness_fail "no system bus" ;;
        wm) wm_start || harness_fail "no window manager" ;;
        tray) tray_start || harness_fail "no tray host" ;;
        sound) sound_start || harness_fail "no sound server" ;;
        clips)
            APP_DIR=${APP_DIR:-"$HARNESS_DIR/app"}
            export APP_DIR
            mkdir -p "$APP_DIR/WAV"
            "${tonecode:?desktop_up clips: the test sets tonecode}" make "$APP_DIR/WAV" >/dev/null ||
                harness_fail "tonecode make"
            ;;
        record)
            REC=${REC:-"$HARNESS_DIR/rec.wav"}
            recording_start "$REC" || harness_fail "no recording"
            # shellcheck source=live_recording.sh
            . "$_HARNESS_LIB/live_recording.sh"
            live_recording_init "$REC" "${tonecode:?desktop_up record: the test sets tonecode}" ||
                harness_fail "no header in the recording"
            ;;
        *) harness_fail "desktop_up: no such piece: $piece" ;;
        esac
    done
}

# harness_viewable WIN
#   True when window WIN and all its ancestors are mapped.
harness_viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# harness_stop_pid PID
#   SIGTERM, then SIGKILL after HARNESS_STOP_GRACE_S; waits until the process is gone and reaps it
#   when it is our child. A stopped (SIGSTOP) process is continued first so it can see the TERM.
harness_stop_pid() {
    local pid=$1
    if harness_alive "$pid"; then
        kill -TERM "$pid" 2>/dev/null
        kill -CONT "$pid" 2>/dev/null
        if ! poll_until "$HARNESS_STOP_GRACE_S" _harness_gone "$pid"; then
            kill -KILL "$pid" 2>/dev/null
            poll_until 5 _harness_gone "$pid"
        fi
    fi
    wait "$pid" 2>/dev/null
    return 0
}

# harness_spawn NAME CMD...
#   Starts CMD in the background with its output in $HARNESS_DIR/log/NAME.log, remembers its pid
#   for the cleanup and leaves it in HARNESS_LAST_PID. Not in a subshell: $! is CMD itself.
harness_spawn() {
    local name=$1
    shift
    "$@" </dev/null >>"$HARNESS_DIR/log/$name.log" 2>&1 &
    HARNESS_LAST_PID=$!
    _harness_register "$HARNESS_LAST_PID" "harness_stop_pid $HARNESS_LAST_PID"
}

# x_start
#   Xvfb on a display it picks itself (-displayfd), 1024x768x24 (HARNESS_SCREEN for another), no
#   TCP; exports DISPLAY and X_PID once xdpyinfo answers. -noreset: by default the server resets when its last client leaves
#   (xdpyinfo, here), and under load the next client's connect then fails during the reset.
x_start() {
    local fdfile="$HARNESS_DIR/display"
    : >"$fdfile"
    Xvfb -displayfd 3 -screen 0 "${HARNESS_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$fdfile" </dev/null \
        >>"$HARNESS_DIR/log/xvfb.log" 2>&1 &
    X_PID=$!
    _harness_register "$X_PID" "harness_stop_pid $X_PID"
    # The number is written, with a newline, once the server listens.
    if ! poll_until "$HARNESS_START_TIMEOUT_S" _harness_line_in "$fdfile" "$X_PID" >/dev/null; then
        _harness_start_failed xvfb "Xvfb gave no display number"
        return 1
    fi
    DISPLAY=":$(head -n 1 "$fdfile")"
    export DISPLAY X_PID
    if ! poll_until "$HARNESS_START_TIMEOUT_S" xdpyinfo >/dev/null; then
        _harness_start_failed xvfb "display $DISPLAY does not answer"
        return 1
    fi
}

# bus_start
#   A private session bus: eval "$(dbus-launch --sh-syntax)" with a configuration of the test's own
#   (bus_config): its socket in the runtime dir and no service directories, so that nothing is
#   started on it behind the test, whatever the machine has installed. Exports
#   DBUS_SESSION_BUS_ADDRESS and DBUS_SESSION_BUS_PID; the daemon is stopped by that pid.
#   dbus-launch's own helper exits at once (no --exit-with-session), so the daemon is the only
#   process left.
bus_start() {
    local vars config
    config=$(bus_config session) || return 1
    vars=$(dbus-launch --sh-syntax --config-file="$config" 2>>"$HARNESS_DIR/log/dbus.log") || {
        _harness_start_failed dbus "dbus-launch failed"
        return 1
    }
    eval "$vars"
    export DBUS_SESSION_BUS_ADDRESS DBUS_SESSION_BUS_PID
    if [ -z "${DBUS_SESSION_BUS_PID:-}" ] || ! harness_alive "$DBUS_SESSION_BUS_PID"; then
        _harness_start_failed dbus "no bus daemon"
        return 1
    fi
    _harness_register "$DBUS_SESSION_BUS_PID" "harness_stop_pid $DBUS_SESSION_BUS_PID"
}

# system_bus_start
#   A private stand-in for the system bus (desktop shells ask logind, accounts and the like on it,
#   and go on once nobody answers there): the same kind of configuration as bus_start's. Exports
#   DBUS_SYSTEM_BUS_ADDRESS and SYSTEM_BUS_PID.
system_bus_start() {
    local config socket="$HARNESS_DIR/run/system_bus_socket"
    config=$(bus_config system "unix:path=$socket") || return 1
    harness_spawn system-bus dbus-daemon --nofork --nopidfile --config-file="$config"
    SYSTEM_BUS_PID=$HARNESS_LAST_PID
    if ! poll_until "$HARNESS_START_TIMEOUT_S" _harness_alive_and "$SYSTEM_BUS_PID" test -S "$socket"; then
        _harness_start_failed system-bus "no system bus socket"
        return 1
    fi
    DBUS_SYSTEM_BUS_ADDRESS="unix:path=$socket"
    export DBUS_SYSTEM_BUS_ADDRESS SYSTEM_BUS_PID
}

# bus_config TYPE [LISTEN]
#   Writes a bus configuration of TYPE (session, system) into the scratch dir and prints its path:
#   everyone may own and call anything, nothing is activated.
bus_config() {
    local file="$HARNESS_DIR/$1-bus.conf" listen=${2:-"unix:dir=$HARNESS_DIR/run"}
    cat >"$file" <<EOF || return 1
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$1</type>
  <listen>$listen</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    echo "$file"
}

# wm_start
#   openbox --sm-disable with the scratch HOME/XDG_CONFIG_HOME (so no user rc.xml, no autostart);
#   returns once `wmctrl -m` sees a window manager and it answers requests. Exports WM_PID.
#   openbox announces itself (all that wmctrl -m looks for) before its event loop runs, and a
#   window mapped in between may never be managed: trayer's panel stayed unmapped in about one
#   start in five with two dozen tests at once. A request it answers shows the loop runs: one desktop
#   more, then back.
wm_start() {
    harness_spawn openbox env HOME="$HOME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" openbox --sm-disable
    WM_PID=$HARNESS_LAST_PID
    export WM_PID
    if ! poll_until "$HARNESS_START_TIMEOUT_S" _harness_alive_and "$WM_PID" wmctrl -m >/dev/null; then
        _harness_start_failed openbox "no window manager"
        return 1
    fi
    local desktops
    if ! desktops=$(poll_until "$HARNESS_START_TIMEOUT_S" _harness_desktops) ||
        ! poll_until "$HARNESS_START_TIMEOUT_S" _harness_desktops_set $((desktops + 1)) ||
        ! poll_until "$HARNESS_START_TIMEOUT_S" _harness_desktops_set "$desktops"; then
        _harness_start_failed openbox "the window manager does not answer"
        return 1
    fi
}

# tray_start
#   trayer as the XEmbed tray host, 120x24 at the top left; returns once its window of class
#   "panel" exists and exports its id as TRAY_PANEL (decimal, as xdotool prints it), and TRAY_PID.
#   Start it before the program: Qt finds no tray otherwise.
tray_start() {
    harness_spawn trayer trayer --edge top --align left --widthtype pixel --width 120 --height 24
    TRAY_PID=$HARNESS_LAST_PID
    export TRAY_PID
    TRAY_PANEL=$(poll_until "$HARNESS_START_TIMEOUT_S" _harness_alive_and "$TRAY_PID" \
        xdotool search --classname '^panel$' | head -n 1)
    if [ -z "$TRAY_PANEL" ]; then
        _harness_start_failed trayer "no tray panel window"
        return 1
    fi
    export TRAY_PANEL
    # Icons in an unmapped panel take no clicks.
    if ! poll_until "$HARNESS_START_TIMEOUT_S" harness_viewable "$TRAY_PANEL"; then
        _harness_start_failed trayer "the tray panel is not mapped"
        return 1
    fi
}

# sound_start
#   The private PulseAudio server of pulse.sh (pulse_start) with its state in $HARNESS_DIR/pulse;
#   exports PULSE_SERVER and PULSE_PID; pulse_stop is run by the cleanup.
sound_start() {
    pulse_start "$HARNESS_DIR/pulse" || return 1
    _harness_register "$PULSE_PID" "pulse_stop '$HARNESS_DIR/pulse'"
}

# recording_start FILE
#   Records the null sink's monitor into FILE (pulse.sh's record_start); exports RECORD_PID and
#   RECORD_STARTED_MS, the time (ms, the clock of harness_now_ms) just before the recorder was
#   started, so a time in the recording maps to no earlier than RECORD_STARTED_MS + its offset.
#   Stop it with record_stop (the WAV header is written on that); the cleanup does it otherwise.
recording_start() {
    RECORD_STARTED_MS=$(harness_now_ms)
    export RECORD_STARTED_MS
    record_start "$1" || return 1
    _harness_register "$RECORD_PID" "record_stop"
}

# app_start BINARY [NAME=VALUE...]
#   Starts BINARY from APP_DIR (default the scratch dir; the program reads WAV/ relative to its
#   working dir) with QT_QPA_PLATFORM=xcb and the given extra environment; output in
#   $HARNESS_DIR/log/app.log. With FAKETIME_AT='YYYY-mm-dd HH:MM:SS' its clock starts there and
#   runs on. Exports APP_PID (the program's own pid) and APP_STARTED_MS.
#   The faketime command forks and waits for the program, so its pid would be a wrapper's: the
#   same library is preloaded here directly, and env and the subshell both exec.
app_start() {
    local binary=$1
    shift
    local dir=${APP_DIR:-$HARNESS_DIR}
    local cmd=(env QT_QPA_PLATFORM=xcb)
    if [ -n "${FAKETIME_AT:-}" ]; then
        local lib
        lib=$(_harness_faketime_lib) || {
            echo "app_start: libfaketime.so.1 not found" >&2
            return 1
        }
        cmd+=("LD_PRELOAD=$lib${LD_PRELOAD:+:$LD_PRELOAD}" "FAKETIME=@$FAKETIME_AT")
    fi
    cmd+=("$@" "$(realpath "$binary")")
    APP_STARTED_MS=$(harness_now_ms)
    (cd "$dir" && exec "${cmd[@]}") </dev/null >>"$HARNESS_DIR/log/app.log" 2>&1 &
    APP_PID=$!
    export APP_PID APP_STARTED_MS
    _harness_register "$APP_PID" "harness_stop_pid $APP_PID"
}

# tray_icon_of PID
#   Waits up to TRAY_ICON_TIMEOUT_S for the window of process PID among the descendants of the
#   tray panel (xwininfo -tree, matched by _NET_WM_PID), mapped, and prints its id.
tray_icon_of() {
    poll_until "$TRAY_ICON_TIMEOUT_S" _harness_tray_icon_now "$1"
}

# window_of PID NAME_REGEX
#   Prints the mapped top-level window of PID whose title matches NAME_REGEX (case-insensitive),
#   or fails when there is none. One look, no waiting: wrap it in poll_until.
window_of() {
    local win
    win=$(xdotool search --all --pid "$1" --onlyvisible --name "$2" 2>/dev/null | head -n 1)
    [ -n "$win" ] && echo "$win"
}

# window_has_state WIN STATE...
#   True while the window's _NET_WM_STATE holds every _NET_WM_STATE_<STATE> named (SKIP_TASKBAR,
#   ABOVE, ...).
window_has_state() {
    local states state
    states=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null) || return 1
    shift
    for state in "$@"; do
        [[ $states =~ _NET_WM_STATE_${state}(,|$) ]] || return 1
    done
}

# skips_taskbar WIN
#   True while the window asks to be left off both the taskbar and the pager.
skips_taskbar() {
    window_has_state "$1" SKIP_TASKBAR SKIP_PAGER
}

# window_caption WIN
#   Prints the window's title (_NET_WM_NAME, UTF-8).
window_caption() {
    xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# client_pos WIN
#   Prints "X Y": the window's place as the program asked for it, i.e. the client's absolute
#   position (xwininfo) less the frame's left and top (_NET_FRAME_EXTENTS: left, right, top,
#   bottom; none without a window manager). `wmctrl -lG` gets this wrong under openbox.
client_pos() {
    local info x y ext left=0 top=0
    info=$(xwininfo -id "$1") || return 1
    x=$(awk -F: '/Absolute upper-left X/ {print $2 + 0}' <<<"$info")
    y=$(awk -F: '/Absolute upper-left Y/ {print $2 + 0}' <<<"$info")
    ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null)
    if [[ $ext =~ =\ *([0-9]+),\ *([0-9]+),\ *([0-9]+),\ *([0-9]+) ]]; then
        left=${BASH_REMATCH[1]}
        top=${BASH_REMATCH[3]}
    fi
    echo "$((x - left)) $((y - top))"
}

# client_geometry WIN
#   Prints "X Y WIDTH HEIGHT" of the client area on the screen (xwininfo's absolute position).
client_geometry() {
    xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ {x = $2 + 0} /Absolute upper-left Y/ {y = $2 + 0}
        /Width/ {w = $2 + 0} /Height/ {h = $2 + 0}
        END {if (w > 0) print x, y, w, h; else exit 1}'
}

# click_icon WIN BUTTON
#   One click of BUTTON (1 left, 2 middle, 3 right) at the middle of a 22x22 tray icon.
click_icon() {
    xdotool mousemove --window "$1" 11 11 click "$2"
}

# dblclick_icon WIN
#   A left double-click on the icon: two clicks 100 ms apart (well inside the 400 ms interval).
dblclick_icon() {
    xdotool mousemove --window "$1" 11 11 click --repeat 2 --delay 100 1
}

# harness_diagnostics
#   Prints what helps to see why a test failed: the window tree of the display, the tray panel's
#   tree and the tail of every log in the scratch dir.
harness_diagnostics() {
    echo "---- diagnostics (scratch dir $HARNESS_DIR)"
    if [ -n "${DISPLAY:-}" ]; then
        if [ -n "${TRAY_PANEL:-}" ]; then
            echo "-- tray panel $TRAY_PANEL:"
            xwininfo -tree -id "$TRAY_PANEL" 2>&1 | sed 's/^/   /'
        fi
        echo "-- windows of $DISPLAY:"
        xwininfo -root -tree 2>&1 | sed 's/^/   /'
    fi
    local log
    for log in "$HARNESS_DIR"/log/*.log "$HARNESS_DIR"/pulse/*.log; do
        [ -s "$log" ] || continue
        echo "-- ${log#"$HARNESS_DIR"/}:"
        tail -n 30 "$log" | sed 's/^/   /'
    done
}

# harness_fail MESSAGE...
#   Prints MESSAGE and the diagnostics to stderr and ends the test with status 1.
harness_fail() {
    {
        echo "FAIL: $*"
        harness_diagnostics
    } >&2
    exit 1
}

# ---- internals

_harness_register() {
    HARNESS_PIDS+=("$1")
    HARNESS_STEPS+=("$2")
    [ -n "${HARNESS_PID_FILE:-}" ] && echo "$1" >>"$HARNESS_PID_FILE"
    return 0
}

# Sends TERM to the test shell MAIN once HARNESS_DEADLINE_S have passed. Stopped with TERM itself,
# it takes its sleep along.
_harness_watchdog() {
    local main=$1 timer
    trap 'kill "$timer" 2>/dev/null; exit 0' TERM
    sleep "$HARNESS_DEADLINE_S" &
    timer=$!
    if wait "$timer"; then
        echo "harness: ${HARNESS_NAME:-test} still running after ${HARNESS_DEADLINE_S} s; stopping it" >&2
        kill -TERM "$main"
    fi
}

_harness_cleanup() {
    local rc=$?
    # Nothing may cut the cleanup short, the watchdog included.
    trap '' INT TERM
    trap - EXIT
    local i
    for ((i = ${#HARNESS_STEPS[@]} - 1; i >= 0; i--)); do
        eval "${HARNESS_STEPS[i]}"
    done
    HARNESS_STEPS=()
    # A recorder or server started with pulse.sh directly, outside sound_start/recording_start.
    record_stop
    [ -n "${PULSE_DIR:-}" ] && pulse_stop "$PULSE_DIR"
    if [ -n "${HARNESS_DIR:-}" ] && [ -d "$HARNESS_DIR" ]; then
        if [ "${KEEP_ARTIFACTS:-0}" = 1 ]; then
            echo "artifacts kept in $HARNESS_DIR" >&2
        else
            rm -rf "$HARNESS_DIR"
        fi
    fi
    exit "$rc"
}

_harness_gone() {
    ! harness_alive "$1"
}

_harness_alive_and() {
    local pid=$1
    shift
    harness_alive "$pid" && "$@"
}

_harness_desktops() {
    xprop -root _NET_NUMBER_OF_DESKTOPS 2>/dev/null |
        awk -F' = ' '$2 ~ /^[0-9]+$/ {print $2; found = 1} END {exit !found}'
}

# Asks for N desktops and tells whether there are N. Asked again on every try: a request sent
# while openbox is still starting can be dropped, like the map requests above.
_harness_desktops_set() {
    [ "$(_harness_desktops)" = "$1" ] && return 0
    wmctrl -n "$1"
    return 1
}

_harness_line_in() {
    harness_alive "$2" || return 1
    [ "$(wc -l <"$1")" -ge 1 ]
}

_harness_start_failed() {
    echo "$1: $2; log:" >&2
    tail -n 20 "$HARNESS_DIR/log/$1.log" >&2 2>/dev/null
}

_harness_faketime_lib() {
    local candidate
    for candidate in "/usr/lib/$(uname -m)-linux-gnu/faketime/libfaketime.so.1" \
        /usr/lib/faketime/libfaketime.so.1 /usr/local/lib/faketime/libfaketime.so.1 \
        /usr/lib64/faketime/libfaketime.so.1; do
        [ -f "$candidate" ] && echo "$candidate" && return 0
    done
    return 1
}

_harness_tray_icon_now() {
    local want=$1 win pid
    [ -n "${TRAY_PANEL:-}" ] || return 1
    for win in $(xwininfo -tree -id "$TRAY_PANEL" 2>/dev/null | awk 'NR > 1 && $1 ~ /^0x/ {print $1}'); do
        pid=$(xprop -id "$win" _NET_WM_PID 2>/dev/null | awk -F' = ' '{print $2}')
        # Embedded but not yet mapped, it would not take a click.
        if [ "$pid" = "$want" ] && harness_viewable "$win"; then
            echo "$win"
            return 0
        fi
    done
    return 1
}
