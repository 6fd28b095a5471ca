#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows spin edit under Wine: its value rules on the real edit and up-down controls,
# driven with real keys and clicks (tests/win32/programs/spin_probe.cpp holds the cases).
#
#   test_spinedit.sh PROGRAMS_DIR
set -u
. "$(dirname "$0")/../harness/desktop.sh"
. "$(dirname "$0")/../harness/wine.sh"

programs=$(realpath "$1")
probe=$programs/spin_probe.exe
[ -f "$probe" ] || {
    echo "usage: $0 PROGRAMS_DIR" >&2
    exit 2
}
harness_init win32-spinedit
x_start || harness_fail "x_start"
wm_start || harness_fail "wm_start"
wine_start || harness_fail "wine_start"

out=$(wine_run "$probe" 2>>"$HARNESS_DIR/log/spin_probe.log")
status=$?
echo "$out" | tr -d '\r'
grep -q '^ok ' <<<"$out" || harness_fail "the probe ran no case"
[ "$status" = 0 ] || harness_fail "$status spin edit cases failed"
echo "PASS"
