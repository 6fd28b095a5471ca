#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a validator and passes only when it succeeds and prints nothing: desktop-file-validate
# exits 0 even when it reports hints.
set -uo pipefail
output=$("$@" 2>&1)
status=$?
if [ "$status" -ne 0 ] || [ -n "$output" ]; then
    printf '%s\n' "$* (exit $status):" "$output" >&2
    exit 1
fi
