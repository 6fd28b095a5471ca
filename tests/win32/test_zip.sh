#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows zip as a user meets it: unpacked, it holds one folder with exactly the program, the
# clips the program can ask for (speech/ClipInventory.h), the read-me in Russian and English and
# the licences, as text Windows' Notepad shows right (UTF-8 with a byte-order mark, CRLF); the
# program run from that folder says the time from its WAV\ (tone-coded clips put there), heard on
# the private sound server under Wine. The program's resources are the ones Windows reads for it
# (exe_resources.py): its icon MAINICON in every size, its manifest, its version information.
#
#   test_zip.sh ZIP TONECODE TIMEPHRASE SOURCE_DIR VERSION COMPANY
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../harness/desktop.sh"
. "$here/../harness/wine.sh"
. "$here/clock.sh"

[ $# -eq 6 ] || {
    echo "usage: $0 ZIP TONECODE TIMEPHRASE SOURCE_DIR VERSION COMPANY" >&2
    exit 2
}
zip=$(realpath "$1")
tonecode=$(realpath "$2")
timephrase=$(realpath "$3")
source_dir=$(realpath "$4")
version=$5
company=$6

harness_init win32-zip
folder=$(basename "$zip" .zip)
clips=$(sed -n '/kClipNames = {/,/}/p' "$source_dir/speech/ClipInventory.h" | grep -o '"[0-9a-z]*"' | tr -d '"')
[ "$(wc -l <<<"$clips")" = 33 ] || harness_fail "speech/ClipInventory.h lists $(wc -l <<<"$clips") clips, not 33"
expected=$( {
    echo "$folder/"
    printf '%s\n' "$folder/pelmar-clock.exe" "$folder/README.txt" "$folder/LICENSE.txt" "$folder/CLIPS.txt" \
        "$folder/WAV/"
    sed "s|.*|$folder/WAV/&.wav|" <<<"$clips"
} | LC_ALL=C sort)
entries=$(python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$zip" |
    LC_ALL=C sort) || harness_fail "reading $zip"
[ "$entries" = "$expected" ] ||
    harness_fail "the zip's entries differ from the expected ones:$(echo && diff <(echo "$expected") <(echo "$entries"))"
unpacked=$HARNESS_DIR/unpacked
python3 -m zipfile -e "$zip" "$unpacked" || harness_fail "unpacking $zip"
dir=$unpacked/$folder
for clip in $clips; do
    cmp -s "$source_dir/WAV/$clip.wav" "$dir/WAV/$clip.wav" || harness_fail "WAV/$clip.wav is not the source's clip"
done
# The notes: a byte-order mark, CRLF line ends only; the read-me in both languages.
for text in README.txt LICENSE.txt CLIPS.txt; do
    [ "$(head -c 3 "$dir/$text" | od -An -tx1 | tr -d ' ')" = efbbbf ] || harness_fail "$text has no UTF-8 byte-order mark"
    [ "$(grep -c $'[^\r]$' "$dir/$text")" = 0 ] || harness_fail "$text has lines without CRLF"
    [ "$(grep -c $'\r$' "$dir/$text")" -gt 3 ] || harness_fail "$text has hardly any lines"
done
grep -q 'Русский' "$dir/README.txt" && grep -q 'English' "$dir/README.txt" ||
    harness_fail "README.txt is not in Russian and English"
grep -q 'festvox\|msu_ru_nsh' "$dir/LICENSE.txt" || harness_fail "LICENSE.txt lacks the voice's licence"
echo "zip: $(wc -l <<<"$entries") entries, exactly the expected ones"
python3 "$here/exe_resources.py" "$dir/pelmar-clock.exe" "$version" "$company" ||
    harness_fail "the program's resources are not the expected ones"

x_start || harness_fail "x_start"
wm_start || harness_fail "wm_start"
tray_start || harness_fail "tray_start"
sound_start || harness_fail "sound_start"
wine_start || harness_fail "wine_start"
clock_init "$tonecode" "$timephrase" || harness_fail "clock_init"
clock_tone_clips "$dir" || harness_fail "tone-coded clips in the unpacked folder"
clock_start "$dir" "$dir/pelmar-clock.exe" || harness_fail "the unpacked clock docked no icon"
clock_says_time || harness_fail "the unpacked clock did not say the time"
echo "PASS"
