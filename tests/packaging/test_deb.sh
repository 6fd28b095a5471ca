#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from scratch as the README says (./dev package), checks its
# dependencies, contents and lintian, unpacks it into a scratch root and runs the unpacked program
# the way its desktop entry does (from its Path), under Xvfb with a sound server, and hears it say
# the time.
#   test_deb.sh SOURCE_DIR WORK_DIR HEARPHRASE
set -euo pipefail
src=$(realpath "$1")
work=$2
hearphrase=$3
here=$(dirname "$(realpath "$0")")
. "$here/installed.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() { echo "== $*"; }

rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")

step "./dev package"
# What it needs is installed by ./dev test; a test installs nothing itself. The build runs at
# the lowest CPU priority, so that the tests beside it, which hear clips to the millisecond, get
# the CPU first.
PELMAR_NO_INSTALL=1 nice -n 19 env -u PELMAR_MAINTAINER "$src/dev" package "$work/build" >"$work/package.log" 2>&1 ||
    { tail -n 30 "$work/package.log"; fail "./dev package"; }
debs=("$work"/build/pelmar-clock_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single pelmar-clock_*.deb: ${debs[*]}"
deb=${debs[0]}
echo "$deb: $(stat -c %s "$deb") bytes"

step "control fields"
dpkg-deb --field "$deb" Package Version Architecture Section Maintainer Depends Recommends
[ "$(dpkg-deb --field "$deb" Section)" = utils ] || fail "Section is not utils"
depends=$(dpkg-deb --field "$deb" Depends)
# Computed from the binary by dpkg-shlibdeps: the toolkit, the audio decoder, the sound client,
# the desktop sound library.
for library in libqt6core6 libqt6gui6 libqt6widgets6 libsndfile1 libpulse0 libcanberra0 libc6; do
    printf '%s' "$depends" | grep -Eq "(^|, )$library( |,|$)" || fail "Depends lacks $library: $depends"
done
description=$(dpkg-deb --field "$deb" Description)
[ "$(printf '%s\n' "$description" | wc -l)" -gt 2 ] || fail "no long description: $description"

step "contents"
dpkg-deb --contents "$deb" >"$work/contents.txt"
# Every path is root's, files 0644 and the program 0755.
awk '$2 != "root/root" { print "not root/root: " $0; bad = 1 } END { exit bad }' "$work/contents.txt" ||
    fail "files not owned by root"
listed=$(awk '$1 ~ /^-/ { sub(/^\.\/usr\//, "", $6); print $6 }' "$work/contents.txt" | LC_ALL=C sort)
diff -u <(installed_expected "$src") <(printf '%s\n' "$listed") >&2 ||
    fail "package contents differ from installed-files.txt and the clips"
grep -Eq '^-rwxr-xr-x .* \./usr/bin/pelmar-clock$' "$work/contents.txt" || fail "usr/bin/pelmar-clock is not 0755"
if awk '$1 ~ /^-/ && $6 !~ /\/bin\// && $1 != "-rw-r--r--"' "$work/contents.txt" | grep .; then
    fail "data files that are not 0644"
fi

step "lintian"
# Nothing above a warning is accepted; the tags in lintian-allowed.txt are warnings we cannot
# avoid with CPack, each with its reason there. At the moment the list holds none.
allowed=$(sed '/^#/d' "$here/lintian-allowed.txt" | awk 'NF { printf "%s%s", sep, $1; sep = "," }')
lintian_args=(--fail-on error,warning)
[ -n "$allowed" ] && lintian_args+=(--suppress-tags "$allowed")
lintian "${lintian_args[@]}" "$deb" >"$work/lintian.txt" 2>&1 || {
    cat "$work/lintian.txt"
    fail "lintian"
}
grep -E '^[EW]: ' "$work/lintian.txt" && fail "lintian errors or warnings"
echo "lintian: no errors, no warnings"

step "unpack into a scratch root"
root=$work/root
dpkg-deb --extract "$deb" "$root"
installed_check_files "$root" /usr "$src"
installed_check_entries "$root" /usr
installed_check_clips "$root" /usr "$src"
entry=$root/usr/share/applications/pelmar-clock.desktop
run_dir=$root$(entry_value "$entry" Path)
program=$root/usr/bin/$(entry_value "$entry" Exec)
[ -d "$run_dir/WAV" ] && [ -x "$program" ] || fail "no $run_dir/WAV or no $program"
echo "the entry starts $program in $run_dir"

step "run the unpacked program from its menu entry's folder and hear it"
# The harness handles each failure itself and stops what it started in its EXIT trap, which
# errexit would cut short.
set +e +o pipefail
# shellcheck source=../harness/desktop.sh
. "$src/tests/harness/desktop.sh"
# shellcheck source=../harness/live_recording.sh
. "$src/tests/harness/live_recording.sh"
harness_init deb
rec=$HARNESS_DIR/rec.wav
# The clock starts at 21:42:05; a click on the tray icon says "двадцать один час сорок две минуты".
phrase=(20 1 chas1 40 02 min2)
clips=()
phrase_samples=0
for clip in "${phrase[@]}"; do
    clips+=("$run_dir/WAV/$clip.wav")
    phrase_samples=$((phrase_samples + $(soxi -s "$run_dir/WAV/$clip.wav")))
done

x_start || harness_fail "no X server"
bus_start || harness_fail "no session bus"
wm_start || harness_fail "no window manager"
tray_start || harness_fail "no tray host"
sound_start || harness_fail "no sound server"
recording_start "$rec" || harness_fail "no recorder"
# As the desktop does: in the entry's Path, the entry's Exec looked up on PATH.
FAKETIME_AT='2026-12-20 21:42:05' APP_DIR=$run_dir app_start "$program" "PATH=$root/usr/bin:$PATH"
icon=$(tray_icon_of "$APP_PID") || harness_fail "the unpacked program shows no tray icon"
[ $(($(harness_now_ms) - APP_STARTED_MS)) -lt 50000 ] || harness_fail "start-up took so long the minute has changed"
clicked_ms=$(($(harness_now_ms) - RECORD_STARTED_MS))
click_icon "$icon" 1 || harness_fail "click on the tray icon"

# The phrase starts within a second of the click (the icon waits 400 ms for a second click);
# record until it has surely ended and a second of quiet followed.
want_ms=$((clicked_ms + 1000 + phrase_samples * 1000 / 22050 + 1000))
poll_until 20 eval '[ "$(recorded_ms "$rec")" -ge '"$want_ms"' ]' || harness_fail "the recording stalled"
record_stop
"$hearphrase" "$rec" "${clips[@]}" || harness_fail "the unpacked program did not say ${phrase[*]}"
echo "PASS: package built, linted, unpacked and heard"
