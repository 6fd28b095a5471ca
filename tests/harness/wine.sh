# SPDX-License-Identifier: MIT
# Windows programs under Wine on the private desktop of desktop.sh. Source this file after
# desktop.sh and call harness_init first.
#
#   wine_start            a private prefix in the scratch dir (wineboot -i); exports WINEPREFIX,
#                         WINEDEBUG, WINE and WINE_LOADER_DIR; the cleanup stops its wineserver
#   wine_spawn NAME EXE [ARG...]
#                         starts EXE from WINE_CWD (default the scratch dir), output in
#                         $HARNESS_DIR/log/NAME.log; its pid in HARNESS_LAST_PID
#   wine_run EXE [ARG...] runs EXE in the foreground from WINE_CWD, its output on ours
#   wine_path UNIX_PATH   prints the path as Windows programs see it (Z:\...)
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
    HARNESS_STEPS+=("wine_stop")
    # wineboot leaves a wineserver and the prefix's services running; they stay until the stop.
    if ! timeout "$WINE_BOOT_TIMEOUT_S" wineboot -i >>"$HARNESS_DIR/log/wineboot.log" 2>&1; then
        _harness_start_failed wineboot "the prefix was not made"
        return 1
    fi
}

wine_stop() {
    [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] || return 0
    wineserver -k 2>/dev/null
    # -w returns once this prefix's server has gone, and with it every process of the prefix.
    timeout 10 wineserver -w 2>/dev/null
    return 0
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
    "$WINE" reg add 'HKCU\AppEvents\Schemes\Apps\.Default\.Default\.Current' /ve /d "$(wine_path "$1")" /f \
        >>"$HARNESS_DIR/log/wine-reg.log" 2>&1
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
