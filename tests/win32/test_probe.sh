#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one of the Wine probes (tests/win32/programs, listed in tests/win32/CMakeLists.txt) on a
# private desktop (Xvfb, openbox) in a prefix of its own (prefix.sh: the test's own fonts, and
# the screen density DPI when given), and prints its cases.
#
#   test_probe.sh PROGRAMS_DIR PROBE [DPI]
#
# Fails unless the probe ran a case and none failed.
set -u
[ $# -ge 2 ] && [ $# -le 3 ] || {
    echo "usage: $0 PROGRAMS_DIR PROBE [DPI]" >&2
    exit 2
}
programs=$(realpath "$1")
name=$2
dpi=${3:-}
probe=$programs/$name.exe
[ -f "$probe" ] || {
    echo "$0: $probe is missing" >&2
    exit 2
}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../harness/desktop.sh"
. "$here/../harness/wine.sh"
. "$here/prefix.sh"

harness_init "win32-$name${dpi:+-$dpi}"
# A screen of that density is as much larger as the window is: 1024x768 at 96.
[ -n "$dpi" ] && HARNESS_SCREEN="$((1024 * dpi / 96))x$((768 * dpi / 96))x24"
x_start || harness_fail "x_start"
wm_start || harness_fail "wm_start"
wine_start || harness_fail "wine_start"
win32_prefix_setup "$dpi" || harness_fail "win32_prefix_setup"

# Probes that look at the screen leave their pictures in the scratch dir (KEEP_ARTIFACTS=1).
out=$(WINE_CWD=$HARNESS_DIR wine_run "$probe" ${dpi:+"$dpi"} 2>>"$HARNESS_DIR/log/$name.log")
status=$?
echo "$out" | tr -d '\r'
grep -q '^ok ' <<<"$out" || harness_fail "the probe ran no case"
[ "$status" = 0 ] || harness_fail "$status of the probe's cases failed"
echo "PASS"
