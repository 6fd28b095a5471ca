#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The committed icons are what tools/make-icons makes from the SVG, and the .ico holds the four
# classic images first (16 and 32 px, each in 16 and in 256 colours), then 32-bit images with
# alpha at 20, 24, 40, 48 and 256 px (the last stored as PNG) for Windows' higher densities.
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
--icon --index=4 --width=32 --height=32 --bit-depth=8 --palette-size=256
--icon --index=5 --width=20 --height=20 --bit-depth=32 --palette-size=0
--icon --index=6 --width=24 --height=24 --bit-depth=32 --palette-size=0
--icon --index=7 --width=40 --height=40 --bit-depth=32 --palette-size=0
--icon --index=8 --width=48 --height=48 --bit-depth=32 --palette-size=0
--icon --index=9 --width=256 --height=256 --bit-depth=32 --palette-size=0"
listed=$(icotool --list "$ico")
[ "$listed" = "$expected" ] || fail "pelmar-clock.ico holds:"$'\n'"$listed"
# The four classic images, uncompressed with full palettes and their masks, make an icon file of
# 4,710 bytes by themselves; the 256 px image is a PNG.
read -r classic png <<<"$(/usr/bin/python3 - "$ico" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
count = struct.unpack("<HHH", data[:6])[2]
entries = [struct.unpack("<II", data[14 + 16 * i : 22 + 16 * i]) for i in range(count)]
classic = 6 + 16 * 4 + sum(size for size, _ in entries[:4])
size, offset = entries[-1]
print(classic, "png" if data[offset : offset + 8] == b"\x89PNG\r\n\x1a\n" else "bitmap")
PY
)"
[ "$classic" -eq 4710 ] || fail "the four classic images make $classic bytes, not 4710"
[ "$png" = png ] || fail "the 256 px image is no PNG"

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
echo "icons: 8 PNG sizes and a 9-image .ico (the 4 classic ones in 4,710 bytes), all up to date with the SVG"
