#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command against a private PulseAudio server of its own, stopped afterwards whatever happens.
# The command finds the server through PULSE_SERVER, and may stop, kill and restart it with the
# functions of pulse.sh (PELMAR_PULSE_SH) on the folder PELMAR_PULSE_DIR. KEEP_ARTIFACTS=1 keeps the
# scratch dir (recordings, clips, the server's log).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export PELMAR_PULSE_SH="$here/../harness/pulse.sh"
source "$PELMAR_PULSE_SH"

work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-sound.XXXXXX")
cleanup() {
    record_stop
    pulse_stop "$work/server"
    if [ "${KEEP_ARTIFACTS:-0}" = 1 ]; then
        echo "artifacts kept in $work" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

pulse_start "$work/server"
export PELMAR_PULSE_DIR="$work/server" PELMAR_TEST_WORK="$work"
status=0
"$@" || status=$?
exit "$status"
