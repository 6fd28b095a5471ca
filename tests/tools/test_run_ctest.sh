#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tools/run-ctest, the summary ./dev test ends with, against a small ctest project of known tests:
# one that passes, one that fails, one that passes only on its second attempt, one skipped, one
# that times out, in groups chosen by their labels.
#   test_run_ctest.sh RUN_CTEST
set -euo pipefail
run_ctest=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-run-ctest.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAIL: $what"
        failures=$((failures + 1))
    fi
}
has() { grep -qxF -- "$1" "$2"; }
row() { grep -Eq "^  $1 +$2 +$3 " "$4"; } # group, tests, failed

mkdir -p "$work/project"
cat >"$work/project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(fixture NONE)
enable_testing()
add_test(NAME good COMMAND sleep 0.2)
add_test(NAME bad COMMAND sh -c "echo what the failure printed; exit 1")
# Fails the first time it runs in a build tree, passes after.
add_test(NAME flaky COMMAND sh -c "if [ -e once ]; then exit 0; fi; touch once; exit 1")
add_test(NAME skipped COMMAND sh -c "exit 77")
add_test(NAME slow COMMAND sleep 10)
set_tests_properties(bad PROPERTIES LABELS "e2e;sound")
set_tests_properties(flaky PROPERTIES LABELS e2e)
set_tests_properties(skipped PROPERTIES LABELS win32 SKIP_RETURN_CODE 77)
set_tests_properties(slow PROPERTIES LABELS "win32;packaging" TIMEOUT 1)
EOF
cat >"$work/project/CMakePresets.json" <<'EOF'
{"version": 6,
 "configurePresets": [{"name": "fixture", "binaryDir": "${sourceDir}/build"}],
 "testPresets": [{"name": "fixture", "configurePreset": "fixture", "output": {"outputOnFailure": true}}]}
EOF
cmake --preset fixture -S "$work/project" >/dev/null
cd "$work/project"

# A second attempt for what fails: the flaky test passes on it and is named as such.
status=0
"$run_ctest" --title "fixture run" --preset fixture --summary "$work/summary" -j2 --repeat until-pass:2 \
    >"$work/out" 2>&1 || status=$?
sed -n '/^==== fixture run/,$p' "$work/out" >"$work/shown"
sed 's/^/  | /' "$work/shown"
check "ctest's own output passes through" grep -qx "what the failure printed" "$work/out"
check "the run fails" [ "$status" -ne 0 ]
check "the headline counts the failed, the retried and the skipped" \
    grep -Eq "^==== fixture run: 5 tests in [0-9]+:[0-9][0-9], 2 failed, 1 only on a second attempt, 1 skipped " "$work/shown"
check "the failed test, with each attempt" has "  FAILED: bad (Failed, Failed)" "$work/shown"
check "the test that timed out" has "  FAILED: slow (Timeout, Timeout)" "$work/shown"
check "the test that passed only on its second attempt" \
    has "  PASSED ONLY ON A LATER ATTEMPT: flaky (Failed, Passed)" "$work/shown"
check "the skipped test" has "  skipped: skipped" "$work/shown"
check "a test in e2e and sound counts in sound" row sound 1 1 "$work/shown"
check "e2e holds the flaky test, which did not fail" row e2e 1 0 "$work/shown"
check "win32 comes before packaging" row win32 2 1 "$work/shown"
check "a test with no label is a unit test" row unit 1 0 "$work/shown"
check "a group's time adds up its tests' attempts (two time-outs of 1 s)" \
    grep -Eq "^  win32 +2 +1 .* 0:02$" "$work/shown"
check "the summary file holds what was shown" cmp -s "$work/summary" <(sed '1{/^$/d}' "$work/shown")

# No second attempt: the flaky test (which now passes) and the good one, one after the other.
rm -f build/once
status=0
"$run_ctest" --title "second run" --preset fixture --summary "$work/summary" -R '^(good|flaky)$' \
    >"$work/out2" 2>&1 || status=$?
sed -n '/^==== second run/,$p' "$work/out2" | sed 's/^/  | /'
check "a failure on the only attempt fails the run" [ "$status" -ne 0 ]
check "and is a failure, not a retry" grep -qxF "  FAILED: flaky (Failed)" "$work/out2"
check "only the chosen tests are counted" grep -Eq "^==== second run: 2 tests in .*, 1 failed " "$work/out2"
check "the summary file has both runs" [ "$(grep -c '^==== ' "$work/summary")" -eq 2 ]

status=0
"$run_ctest" --title "passing run" --preset fixture -R '^(good|flaky)$' >"$work/out3" 2>&1 || status=$?
check "a run that passes passes" [ "$status" -eq 0 ]
check "and says so" grep -Eq "^==== passing run: 2 tests in .*, all passed \(ctest exit status 0\)$" "$work/out3"

status=0
"$run_ctest" --title "no tests" --preset fixture -R '^nothing$' >"$work/out4" 2>&1 || status=$?
check "a run that finds no test fails" [ "$status" -ne 0 ]

[ "$failures" -eq 0 ] || {
    echo "FAIL: $failures checks failed"
    exit 1
}
echo "PASS"
