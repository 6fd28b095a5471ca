#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The committed icons are what tools/make-icons makes from the SVG, and the .ico holds the four
# classic images: 16 and 32 px, each in 16 and in 256 colours.
#   test_icons.sh SOURCE_DIR
set -euo pipefail
src=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pelmar-icons.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

ico=$src/data/icons/pelmar-clock.ico
expected="--icon --index=1 --width=16 --height=16 --bit-depth=4 --palette-size=16
--icon --index=2 --width=16 --height=16 --bit-depth=8 --palette-size=256
--icon --index=3 --width=32 --height=32 --bit-depth=4 --palette-size=16
--icon --index=4 --width=32 --height=32 --bit-depth=8 --palette-size=256"
listed=$(icotool --list "$ico")
[ "$listed" = "$expected" ] || fail "pelmar-clock.ico holds:"$'\n'"$listed"
# Four uncompressed images with full palettes and their masks make 4,710 bytes.
[ "$(stat -c %s "$ico")" -eq 4710 ] || fail "pelmar-clock.ico is $(stat -c %s "$ico") bytes, not 4710"

for size in 16 22 24 32 48 64 128 256; do
    png=$src/data/icons/hicolor/${size}x${size}/apps/pelmar-clock.png
    file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done

/usr/bin/python3 "$src/tools/make-icons" "$scratch" >/dev/null
for made in $(cd "$scratch" && find . -type f | sort); do
    cmp -s "$scratch/$made" "$src/data/icons/$made" ||
        fail "data/icons/${made#./} differs from what tools/make-icons makes: run it and commit"
done
echo "icons: 8 PNG sizes and a 4-image .ico, all up to date with the SVG"
