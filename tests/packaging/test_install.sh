#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `cmake --install` of this build into a scratch root puts everything where the desktop expects
# it, and the desktop entries start the program where its clips are.
#   test_install.sh BUILD_DIR INSTALL_PREFIX SOURCE_DIR
set -euo pipefail
build=$1 prefix=$2 src=$3
here=$(dirname "$0")
. "$here/installed.sh"
root=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-install.XXXXXX")
trap 'rm -rf "$root"' EXIT

DESTDIR=$root cmake --install "$build" >/dev/null
installed_check_files "$root" "$prefix" "$src"
installed_check_entries "$root" "$prefix"
installed_check_clips "$root" "$prefix" "$src"
echo "installed under $prefix: $(wc -l <"$INSTALLED_LIST") files, entries start in $prefix/share/pelmar-clock"
