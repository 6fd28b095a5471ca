#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer under Wine, as a user meets it, in a fresh prefix:
#   1. a silent install puts exactly the program, its clips, notes and uninstaller into
#      %LOCALAPPDATA%\Programs\Pelmar-Clock (the same files as the zip) and one Start-menu
#      shortcut, nothing else in the user's folders; no Startup shortcut unless asked for
#   2. the shortcut starts the installed program with the install folder as its working folder
#   3. the installed-programs entry holds the version, publisher, home page, icon, size and the
#      uninstall commands, as the build was configured
#   4. the program started as the shortcut starts it says the time from the installed WAV\
#      (tone-coded clips put there), heard on the private sound server
#   5. a second install over the first, with the clock running and the Startup choice ticked,
#      closes the clock (asked, exit status 0), refreshes the files and keeps one of everything;
#      the Startup shortcut starts the program in the install folder too
#   6. the silent uninstall, started as the installed-programs entry says, with the clock running,
#      ends the clock (asked, exit status 0, its icon gone) and leaves the user's folders and the
#      uninstall key as they were before the first install; its own temporary copy goes at the
#      next restart, as on Windows
#
#   test_installer.sh SETUP ZIP TONECODE TIMEPHRASE VERSION PUBLISHER HOME_PAGE
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../harness/desktop.sh"
. "$here/../harness/wine.sh"
. "$here/clock.sh"

[ $# -eq 7 ] || {
    echo "usage: $0 SETUP ZIP TONECODE TIMEPHRASE VERSION PUBLISHER HOME_PAGE" >&2
    exit 2
}
setup=$(realpath "$1")
zip=$(realpath "$2")
tonecode=$(realpath "$3")
timephrase=$(realpath "$4")
version=$5
publisher=$6
home_page=$7
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'

harness_init win32-installer
x_start || harness_fail "x_start"
wm_start || harness_fail "wm_start"
tray_start || harness_fail "tray_start"
sound_start || harness_fail "sound_start"
wine_start || harness_fail "wine_start"
# Wine's menu builder would mirror the Start menu into the desktop's menus, outside the prefix.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
clock_init "$tonecode" "$timephrase" || harness_fail "clock_init"

# win_var NAME: an environment variable as Windows programs see it.
win_var() {
    wine_run cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'
}
# unix_of WINDOWS_PATH: the Unix path, through the prefix's drive links (dosdevices/c: is drive_c).
unix_of() {
    local path
    path=$(winepath -u "$1" 2>/dev/null | tr -d '\r') && [ -n "$path" ] && realpath -m "$path"
}
users=$WINEPREFIX/drive_c/users
# Every file and folder under the prefix's user folders, relative, one a line.
user_files() {
    (cd "$users" && find . -mindepth 1 | LC_ALL=C sort)
}
# The user's whole uninstall key, as text.
uninstall_entries() {
    wine_run reg query "$uninstall_key" /s 2>&1 | tr -d '\r'
}
entry() {
    wine_run reg query "$uninstall_key\\Pelmar-Clock" /v "$1" 2>/dev/null | tr -d '\r' |
        awk -v n="$1" '$1 == n {sub(/^ *[^ ]+ +[^ ]+ +/, ""); print; found = 1} END {exit !found}'
}
# For the lines of a report: a new line, then each line indented.
indent() {
    echo
    sed 's/^/    /'
}
ms_since() {
    echo $(($(harness_now_ms) - $1))
}

local_app_data=$(win_var LOCALAPPDATA)
app_data=$(win_var APPDATA)
[ -n "$local_app_data" ] && [ -n "$app_data" ] || harness_fail "no LOCALAPPDATA or APPDATA in the prefix"
install_dir="$local_app_data\\Programs\\Pelmar-Clock"
exe="$install_dir\\pelmar-clock.exe"
install_unix=$(unix_of "$install_dir")
start_menu_lnk=$(unix_of "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Pelmar-Clock.lnk")
startup_lnk=$(unix_of "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\Pelmar-Clock.lnk")
rel() {
    echo ".${1#"$users"}"
}

# What the zip holds is what the installer must install.
unzipped=$HARNESS_DIR/unzipped
python3 -m zipfile -e "$zip" "$unzipped" || harness_fail "unpacking $zip"
release=$(echo "$unzipped"/*)
[ -f "$release/pelmar-clock.exe" ] || harness_fail "the zip has no pelmar-clock.exe in its folder"
# The install's files, relative to the install folder, as the zip lists them plus the uninstaller.
expected_install=$( (cd "$release" && find . -mindepth 1 && echo ./uninstall.exe) | LC_ALL=C sort)

before_files=$(user_files)
before_key=$(uninstall_entries)

# ---- 1. silent install
start_ms=$(harness_now_ms)
wine_run "$setup" /S || harness_fail "the silent install failed ($?)"
install_ms=$(ms_since "$start_ms")
after_files=$(user_files)
added=$(LC_ALL=C comm -13 <(echo "$before_files") <(echo "$after_files"))
removed=$(LC_ALL=C comm -23 <(echo "$before_files") <(echo "$after_files"))
[ -z "$removed" ] || harness_fail "the install removed: $removed"
programs_dir=$(dirname "$install_unix")
expected_added=$( {
    grep -qxF "$(rel "$programs_dir")" <<<"$before_files" || rel "$programs_dir"
    rel "$install_unix"
    sed "s|^\.|$(rel "$install_unix")|" <<<"$expected_install"
    rel "$start_menu_lnk"
} | LC_ALL=C sort)
[ "$added" = "$expected_added" ] ||
    harness_fail "the install added other files than expected:$(diff <(echo "$expected_added") <(echo "$added") | indent)"
# same_as_zip: each installed file is the zip's, byte for byte.
same_as_zip() {
    local file
    while read -r file; do
        [ -f "$release/$file" ] || continue
        cmp -s "$release/$file" "$install_unix/$file" || {
            echo "$file differs from the zip's" >&2
            return 1
        }
    done <<<"$expected_install"
}
same_as_zip || harness_fail "the installed files are not the zip's"
echo "silent install: ${install_ms} ms, $(grep -c . <<<"$added") files and folders added"

# ---- 2. the Start-menu shortcut
# lnk_check FILE: target and working folder are the installed program and its folder.
lnk_check() {
    local fields target workdir
    fields=$(python3 "$here/read_lnk.py" "$1") || harness_fail "reading $1"
    target=$(sed -n 's/^target=//p' <<<"$fields")
    workdir=$(sed -n 's/^workdir=//p' <<<"$fields")
    [ "${target,,}" = "${exe,,}" ] || harness_fail "$(basename "$1"): target \"$target\", not \"$exe\""
    [ "${workdir,,}" = "${install_dir,,}" ] ||
        harness_fail "$(basename "$1"): working folder \"$workdir\", not \"$install_dir\""
    LNK_TARGET=$target
    LNK_WORKDIR=$workdir
}
lnk_check "$start_menu_lnk"
echo "Start-menu shortcut: $LNK_TARGET in $LNK_WORKDIR"

# ---- 3. the installed-programs entry
# expect_entry NAME VALUE
expect_entry() {
    local got
    got=$(entry "$1") || harness_fail "the uninstall entry has no $1"
    [ "$got" = "$2" ] || harness_fail "the uninstall entry's $1 is \"$got\", not \"$2\""
}
expect_entry DisplayName "Pelmar-Clock"
expect_entry DisplayVersion "$version"
expect_entry Publisher "$publisher"
expect_entry URLInfoAbout "$home_page"
expect_entry DisplayIcon "$exe,0"
expect_entry InstallLocation "$install_dir"
expect_entry UninstallString "\"$install_dir\\uninstall.exe\""
expect_entry QuietUninstallString "\"$install_dir\\uninstall.exe\" /S"
# The size in KB: every installed file counted, rounded down per kind of file.
size_kb=$(($(entry EstimatedSize)))
files_kb=$(( ($(find "$install_unix" -type f -printf '%s+' && echo 0)) / 1024))
[ "$size_kb" -le "$files_kb" ] && [ "$size_kb" -ge $((files_kb - 4)) ] ||
    harness_fail "the uninstall entry's size is $size_kb KB; the installed files have $files_kb KB"
echo "uninstall entry: version $version, publisher $publisher, $size_kb KB"

# ---- 4. the installed program says the time from its own WAV\
clock_tone_clips "$install_unix" || harness_fail "tone-coded clips in the install folder"
clock_start "$(unix_of "$LNK_WORKDIR")" "$LNK_TARGET" || harness_fail "the installed clock docked no icon"
clock_says_time || harness_fail "the installed clock did not say the time"

# ---- 5. a second install over the first, the clock running, Startup ticked
start_ms=$(harness_now_ms)
wine_run "$setup" /S /AUTOSTART=1 || harness_fail "the second install failed ($?)"
reinstall_ms=$(ms_since "$start_ms")
clock_wait_end || harness_fail "the second install left the running clock running"
[ "$CLOCK_STATUS" = 0 ] || harness_fail "the second install ended the clock with status $CLOCK_STATUS: not asked to close"
again=$(LC_ALL=C comm -13 <(echo "$before_files") <(user_files))
expected_again=$( (echo "$expected_added" && rel "$startup_lnk") | LC_ALL=C sort)
[ "$again" = "$expected_again" ] ||
    harness_fail "after the second install:$(diff <(echo "$expected_again") <(echo "$again") | indent)"
same_as_zip || harness_fail "the second install did not refresh the files"
entries=$(uninstall_entries | grep -c 'DisplayName.*Pelmar-Clock')
[ "$entries" = 1 ] || harness_fail "$entries installed-programs entries after the second install"
lnk_check "$startup_lnk"
echo "second install: ${reinstall_ms} ms (the running clock closed), one copy; Startup shortcut: $LNK_TARGET in $LNK_WORKDIR"

# ---- 6. the silent uninstall with the clock running
clock_tone_clips "$install_unix" || harness_fail "tone-coded clips in the install folder"
clock_start "$(unix_of "$LNK_WORKDIR")" "$LNK_TARGET" || harness_fail "the reinstalled clock docked no icon"
quiet=$(entry QuietUninstallString) || harness_fail "no QuietUninstallString"
uninstaller=$(sed 's/^"\([^"]*\)".*/\1/' <<<"$quiet")
# The uninstaller hands over to a copy of itself in Temp and returns: done when the entry is gone.
uninstalled() {
    ! entry DisplayName >/dev/null && [ ! -e "$install_unix" ]
}
start_ms=$(harness_now_ms)
wine_run "$uninstaller" /S || harness_fail "the silent uninstall failed ($?)"
poll_until 20 uninstalled || harness_fail "the uninstall did not finish: $(ls -A "$install_unix" 2>&1)"
uninstall_ms=$(ms_since "$start_ms")
clock_wait_end || harness_fail "the uninstall left the clock running"
[ "$CLOCK_STATUS" = 0 ] || harness_fail "the uninstall ended the clock with status $CLOCK_STATUS: not asked to close"
icon_gone() {
    ! harness_viewable "$CLOCK_ICON"
}
poll_until 5 icon_gone || harness_fail "the clock's tray icon is still there"
# Only the uninstaller's own copy in Temp may remain, until the next restart.
left=$(LC_ALL=C comm -3 <(echo "$before_files") <(user_files) | tr -d '\t')
[ -n "$left" ] && grep -qv '^\./[^/]*/Temp/~nsu[^/]*\.tmp\(/Un\.exe\)\?$' <<<"$left" &&
    harness_fail "the uninstall left behind:$(indent <<<"$left")"
# The uninstaller removes the key's values before the key: the two can be read in between.
key_as_before() {
    [ "$(uninstall_entries)" = "$before_key" ]
}
poll_until 5 key_as_before ||
    harness_fail "the uninstall key differs from before the install:$(diff <(echo "$before_key") <(uninstall_entries) | indent)"
echo "silent uninstall: ${uninstall_ms} ms (the running clock closed, its icon gone)"
timeout 60 wineboot -r >>"$HARNESS_DIR/log/wineboot.log" 2>&1 || harness_fail "restarting the prefix"
# NSIS's hand-over leaves the copy's folder in Temp, empty: the only difference allowed.
left=$(LC_ALL=C comm -3 <(echo "$before_files") <(user_files) | tr -d '\t')
[ -n "$left" ] && grep -qv '^\./[^/]*/Temp/~nsu[^/]*\.tmp$' <<<"$left" &&
    harness_fail "after a restart the user's folders still differ from before:$(indent <<<"$left")"
echo "after a restart: the user's folders as before the install${left:+, but for an empty $(basename "$left") in Temp}"
echo "PASS"
