#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one check of what the Orca screen reader says about the program, on a private desktop:
# Xvfb, session bus, the accessibility bus, openbox, trayer, a PulseAudio server with a null sink,
# speech-dispatcher speaking through espeak-ng into that server, and Orca in Russian, which logs
# every utterance as a `SPEECH OUTPUT:` line. Then the program (from APP_DIR, default the source
# tree, so it speaks its real clips) with Qt's AT-SPI bridge on, then SCRIPT (Python with pyatspi),
# which drives the desktop and reads Orca's log.
#   run_orca.sh PROGRAM SCRIPT [ARG...]
# SCRIPT finds: APP_PID, TRAY_ICON, PROGRAM, APP_DIR, ORCA_LOG, HARNESS_DIR.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../harness/desktop.sh
. "$here/../harness/desktop.sh"
# shellcheck source=atspi_bus.sh
. "$here/atspi_bus.sh"
PROGRAM=$(realpath "$1")
script=$2
shift 2
export PROGRAM

harness_init orca
export PYTHONDONTWRITEBYTECODE=1 # no __pycache__ in the source tree
x_start || harness_fail "x_start"
bus_start || harness_fail "bus_start"
atspi_bus_start || harness_fail "atspi_bus_start"
wm_start || harness_fail "wm_start"
tray_start || harness_fail "tray_start"
sound_start || harness_fail "sound_start"

# speech-dispatcher with a configuration of its own (espeak-ng, Russian, into our sound server)
# on a socket in the scratch dir; it never stops by itself (-t 0), the cleanup stops it by pid.
speechd_dir="$HARNESS_DIR/speechd"
mkdir -p "$speechd_dir/config/modules" "$speechd_dir/log"
cat >"$speechd_dir/config/speechd.conf" <<'EOF'
LogLevel 3
DefaultVolume 100
AudioOutputMethod "pulse"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
EOF
: >"$speechd_dir/config/modules/espeak-ng.conf"
speechd_socket="$speechd_dir/speechd.sock"
harness_spawn speechd speech-dispatcher --run-single --timeout 0 --communication-method unix_socket \
    --socket-path "$speechd_socket" --config-dir "$speechd_dir/config" --log-dir "$speechd_dir/log" \
    --pid-file "$speechd_dir/speechd.pid"
speechd_pid=$HARNESS_LAST_PID
poll_until 10 test -S "$speechd_socket" >/dev/null || harness_fail "speech-dispatcher did not open its socket"
# Its output module runs as its child; stopped by pid after it, should it outlive the server.
speechd_module() {
    ps -o pid=,comm= --ppid "$speechd_pid" | awk '$2 ~ /^sd_/ {print $1; found = 1} END {exit !found}'
}
module=$(poll_until 10 speechd_module) || harness_fail "speech-dispatcher started no output module"
_harness_register "$module" "harness_stop_pid $module"

# Orca in Russian with the defaults (a fresh preferences dir), settings in memory only. The role
# names it speaks come from C libraries' translations, which need the Russian locale: built into
# the scratch dir (LOCPATH), so the test needs no locale installed on the machine.
mkdir -p "$HARNESS_DIR/locale"
localedef -i ru_RU -f UTF-8 "$HARNESS_DIR/locale/ru_RU.UTF-8" >>"$HARNESS_DIR/log/localedef.log" 2>&1 ||
    harness_fail "localedef could not build ru_RU.UTF-8"
ORCA_LOG="$HARNESS_DIR/log/orca-speech.log"
export ORCA_LOG
mkdir -p "$HARNESS_DIR/orca-prefs"
harness_spawn orca env LOCPATH="$HARNESS_DIR/locale" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru GSETTINGS_BACKEND=memory \
    SPEECHD_ADDRESS="unix_socket:$speechd_socket" \
    /usr/bin/python3 "$here/orca_launch.py" "$HARNESS_DIR/orca-prefs" "$ORCA_LOG"
orca_pid=$HARNESS_LAST_PID
# Orca is listening once it has said that it runs ("Экранный диктор включён.").
orca_started() {
    harness_alive "$orca_pid" && grep -q "ORCA: Starting ATSPI registry" "$ORCA_LOG" 2>/dev/null
}
poll_until 30 orca_started >/dev/null || harness_fail "Orca did not start"
atspi_registry_wait || harness_fail "atspi_registry_wait"

APP_DIR=${APP_DIR:-$(cd "$here/../.." && pwd)}
export APP_DIR
app_start "$PROGRAM" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
TRAY_ICON=$(tray_icon_of "$APP_PID") || harness_fail "the program's tray icon did not appear"
export APP_PID TRAY_ICON

/usr/bin/python3 "$script" "$@" || harness_fail "$(basename "$script") failed"
