#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows form under Wine, built from the window description generated from app/Unit1.ui:
# every control where the description puts it, with its text, font and Tab order (the cases
# are in tests/win32/programs/form_probe.cpp).
#
#   test_form.sh PROGRAMS_DIR
set -u
. "$(dirname "$0")/../harness/desktop.sh"
. "$(dirname "$0")/../harness/wine.sh"

programs=$(realpath "$1")
probe=$programs/form_probe.exe
[ -f "$probe" ] || {
    echo "usage: $0 PROGRAMS_DIR" >&2
    exit 2
}
harness_init win32-form
x_start || harness_fail "x_start"
wm_start || harness_fail "wm_start"
wine_start || harness_fail "wine_start"

out=$(wine_run "$probe" 2>>"$HARNESS_DIR/log/form_probe.log")
status=$?
echo "$out" | tr -d '\r'
grep -q '^ok ' <<<"$out" || harness_fail "the probe ran no case"
[ "$status" = 0 ] || harness_fail "$status form cases failed"
echo "PASS"
