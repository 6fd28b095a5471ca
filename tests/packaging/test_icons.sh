#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The committed icons are what tools/make-icons makes from the SVG, and the .ico holds the four
# classic images: 16 and 32 px, each in 16 and in 256 colours.
#   test_icons.sh SOURCE_DIR
set -euo pipefail
src=$1
here=$(cd "$(dirname "$0")" && pwd)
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

/usr/bin/python3 "$src/tools/make-icons" "$scratch/made" >/dev/null
for size in 16 22 24 32 48 64 128 256; do
    png=hicolor/${size}x${size}/apps/pelmar-clock.png
    PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$here/compare_images.py" "$scratch/made/$png" \
        "$src/data/icons/$png" || fail "run tools/make-icons and commit its output"
done
# The .ico's images, taken apart, against those of a fresh one.
mkdir "$scratch/made-ico" "$scratch/committed-ico"
icotool --extract --output "$scratch/made-ico" "$scratch/made/pelmar-clock.ico"
icotool --extract --output "$scratch/committed-ico" "$ico"
for image in "$scratch"/made-ico/*.png; do
    PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$here/compare_images.py" "$image" \
        "$scratch/committed-ico/${image##*/}" || fail "run tools/make-icons and commit its output"
done
echo "icons: 8 PNG sizes and a 4-image .ico, all up to date with the SVG"
