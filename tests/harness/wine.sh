# SPDX-License-Identifier: MIT
# Windows programs under Wine on the private desktop of desktop.sh. Source this file after
# desktop.sh and call harness_init first.
#
#   wine_start            a private prefix in the scratch dir (wineboot -i); exports WINEPREFIX,
#                         WINEDEBUG, WINE, WINE_LOADER_DIR and PULSE_LATENCY_MSEC; the cleanup
#                         stops its wineserver
#   wine_spawn NAME EXE [ARG...]
#                         starts EXE from WINE_CWD (default the scratch dir), output in
#                         $HARNESS_DIR/log/NAME.log; its pid in HARNESS_LAST_PID
#   wine_run EXE [ARG...] runs EXE in the foreground from WINE_CWD, its output on ours
#   wine_path UNIX_PATH   prints the path as Windows programs see it (Z:\...)
#   wine_reg_add KEY ARG...
#                         reg add KEY ARG... /f in the prefix
#   wine_server_end       ends the prefix's wineserver and every process of it
#   wine_set_default_sound UNIX_PATH
#                         makes UNIX_PATH the prefix's default sound (the file PlaySound plays
#                         for SND_ALIAS_SYSTEMDEFAULT)
#   wine_tray_icon        waits for Wine's docked tray icon (WM_CLASS explorer.exe, a child of
#                         the tray panel), mapped, and prints its id
#
# Everything runs in the one prefix, so its `wineserver -k` ends every process of it and no one
# else's: other tests run Wine at the same time, each in its own prefix.

WINE_BOOT_TIMEOUT_S=${WINE_BOOT_TIMEOUT_S:-90}

wine_start() {
    WINE=$(command -v wine) || {
        echo "wine_start: wine not found" >&2
        return 1
    }
    export WINE
    export WINEPREFIX="$HARNESS_DIR/wine"
    export WINEDEBUG=-all
    export WINEARCH=win64
    # No Mono or Gecko: nothing here uses them and their installers would ask.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    # Wine's PulseAudio driver keeps three of its 10 ms periods in the server: on a loaded
    # machine a longer stall of its feeding thread is a gap inside a clip. libpulse's own setting
    # gives its streams 60 ms (the recorder's, started later, too). On two shared cores that took
    # test_sound.sh from 2.3 dropouts a run, one run in seven failing, to 0.3 and none; a clip
    # queued only once the one before has ended still leaves gaps of 16-76 ms, and fails it.
    export PULSE_LATENCY_MSEC=60
    HARNESS_STEPS+=("wine_stop")
    # The prefix's processes (wineserver, the services, the program and the thread that feeds
    # its sound) at the priority the sound server gives itself: on a machine busy with the rest
    # of the suite they were starved for long enough that the sound stuttered, a few ms of it
    # missing and then played again. Only one Wine test runs at a time. Needs root; else as is.
    renice -n -11 -p $$ >/dev/null 2>&1 || true
    # wineboot leaves a wineserver and the prefix's services running; they stay until the stop.
    if ! timeout "$WINE_BOOT_TIMEOUT_S" wineboot -i >>"$HARNESS_DIR/log/wineboot.log" 2>&1; then
        _harness_start_failed wineboot "the prefix was not made"
        return 1
    fi
}

wine_stop() {
    [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] || return 0
    wine_server_end
    return 0
}

# Ends the prefix's wineserver, and with it every process of the prefix; fails when it is still
# there after 10 s. One that has ended on its own already leaves nothing to end (wineserver -k
# then exits 1).
wine_server_end() {
    wineserver -k 2>/dev/null
    # -w returns once this prefix's server has gone.
    timeout 10 wineserver -w 2>/dev/null
}

# wine_reg_add KEY ARG...: `reg add KEY ARG... /f` in the prefix, its output in log/wine-reg.log;
# a failure says which key.
wine_reg_add() {
    "$WINE" reg add "$@" /f >>"$HARNESS_DIR/log/wine-reg.log" 2>&1 || {
        local status=$?
        echo "wine_reg_add $1: status $status" >&2
        return "$status"
    }
}

wine_spawn() {
    local name=$1
    shift
    local dir=${WINE_CWD:-$HARNESS_DIR}
    (cd "$dir" && exec "$WINE" "$@") </dev/null >>"$HARNESS_DIR/log/$name.log" 2>&1 &
    HARNESS_LAST_PID=$!
    _harness_register "$HARNESS_LAST_PID" "harness_stop_pid $HARNESS_LAST_PID"
}

wine_run() {
    local dir=${WINE_CWD:-$HARNESS_DIR}
    (cd "$dir" && exec "$WINE" "$@") </dev/null
}

wine_path() {
    local path
    path=$(realpath -m "$1") || return 1
    echo "Z:${path//\//\\}"
}

wine_set_default_sound() {
    wine_reg_add 'HKCU\AppEvents\Schemes\Apps\.Default\.Default\.Current' /ve /d "$(wine_path "$1")"
}

wine_tray_icon() {
    poll_until "$TRAY_ICON_TIMEOUT_S" _wine_tray_icon_now
}

_wine_tray_icon_now() {
    local win
    [ -n "${TRAY_PANEL:-}" ] || return 1
    for win in $(xwininfo -tree -id "$TRAY_PANEL" 2>/dev/null | awk 'NR > 1 && $1 ~ /^0x/ {print $1}'); do
        if xprop -id "$win" WM_CLASS 2>/dev/null | grep -qi '"explorer.exe"' && harness_viewable "$win"; then
            echo "$win"
            return 0
        fi
    done
    return 1
}

# ---- what a recording of a Windows program under Wine holds (needs live_recording.sh)

# heard_joined: heard, with a clip that a short dropout broke in two joined again (Wine's feeding thread was
# late and the stream ran dry for a few ms: two pieces of one name, or one unnamed, within one
# clip's length), and the click such a stream makes when it resumes (an unknown sound under
# 20 ms) left out. CLIP_MS is the clips' length.
heard_joined() {
    heard | awk -v clip="${CLIP_MS:-120}" -v gap=50 '
        n && $2 - e[n] < gap && $3 - s[n] <= clip + gap && (name[n] == $1 || name[n] == "?" || $1 == "?") {
            if (name[n] == "?") name[n] = $1
            e[n] = $3
            next
        }
        $1 == "?" && $3 - $2 < 20 {next}
        {n++; name[n] = $1; s[n] = $2; e[n] = $3}
        END {for (i = 1; i <= n; i++) printf "%s %d %d\n", name[i], s[i], e[i]}'
}

# Succeeds once a phrase that began at or after FROM_MS (recording time) is over (600 ms of
# silence after it), printing its sounds (heard_joined's lines).
phrase_done() {
    local from=$1 sounds pos last_end
    sounds=$(heard_joined | awk -v f="$from" '$2 + 0 >= f + 0') || return 1
    [ -n "$sounds" ] || return 1
    pos=$(rec_pos)
    last_end=$(tail -n 1 <<<"$sounds" | awk '{print $3}')
    [ "$((pos - last_end))" -ge 600 ] || return 1
    echo "$sounds"
}

# wine_icon_colours WIN MIN
#   Waits up to 5 s for the docked icon window WIN to show more than MIN colours (Wine's tray
#   draws the image a moment after the window maps) and prints how many it shows then; fails,
#   printing the last count, when it never does. The picture is left in $HARNESS_DIR/icon.png.
wine_icon_colours() {
    local win=$1 min=$2 colours=0 deadline
    deadline=$(($(harness_now_ms) + 5000))
    while :; do
        if import -window "$win" "$HARNESS_DIR/icon.png" 2>/dev/null; then
            colours=$(convert "$HARNESS_DIR/icon.png" -format %k info: 2>/dev/null) || colours=0
            if [ "$colours" -gt "$min" ]; then
                echo "$colours"
                return 0
            fi
        fi
        [ "$(harness_now_ms)" -ge "$deadline" ] && break
        sleep 0.1
    done
    echo "$colours"
    return 1
}
