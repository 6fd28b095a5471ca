# SPDX-License-Identifier: MIT
# Checks of an installed tree, shared by the install and the package tests. Source this file.
#
#   installed_check_files ROOT PREFIX SRC the files under ROOT/PREFIX are exactly installed-files.txt
#                                         and the clips of SRC's inventory
#   installed_check_entries ROOT PREFIX   the menu and autostart entries start the program in the
#                                         data folder, which holds the 33 clips
#   installed_check_clips ROOT PREFIX SRC the installed clips are the source's WAV/*.wav

INSTALLED_LIST=$(dirname "${BASH_SOURCE[0]}")/installed-files.txt

# clip_names SRC: the names in the source's one clip list, one a line.
clip_names() {
    sed -n '/kClipNames = {/,/};/p' "$1/speech/ClipInventory.h" | grep -o '"[0-9a-z]*"' | tr -d '"'
}

_installed_fail() {
    echo "FAIL: $*" >&2
    return 1
}

# The value of KEY in a desktop entry (they have one group here).
entry_value() {
    sed -n "s/^$2=//p" "$1" | head -n 1
}

# installed_expected SRC: every file an install puts under its prefix, sorted.
installed_expected() {
    (cat "$INSTALLED_LIST"; clip_names "$1" | sed 's|.*|share/pelmar-clock/WAV/&.wav|') | LC_ALL=C sort
}

installed_check_files() {
    local root=$1 prefix=$2 src=$3 listed
    listed=$(cd "$root$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
    if ! diff -u <(installed_expected "$src") <(printf '%s\n' "$listed") >&2; then
        _installed_fail "installed files differ from $INSTALLED_LIST (- expected, + installed)"
        return 1
    fi
    [ -x "$root$prefix/bin/pelmar-clock" ] || _installed_fail "bin/pelmar-clock is not executable"
}

installed_check_entries() {
    local root=$1 prefix=$2 entry key value
    local data=$prefix/share/pelmar-clock
    for entry in "$root$prefix/share/applications/pelmar-clock.desktop" \
        "$root$prefix/share/pelmar-clock/autostart/pelmar-clock.desktop"; do
        [ "$(entry_value "$entry" Type)" = Application ] || _installed_fail "$entry: Type" || return 1
        [ "$(entry_value "$entry" Exec)" = pelmar-clock ] || _installed_fail "$entry: Exec" || return 1
        [ "$(entry_value "$entry" Icon)" = pelmar-clock ] || _installed_fail "$entry: Icon" || return 1
        [ "$(entry_value "$entry" Path)" = "$data" ] ||
            _installed_fail "$entry: Path is '$(entry_value "$entry" Path)', not $data" || return 1
        for key in Name Comment; do
            [ -n "$(entry_value "$entry" "$key")" ] || _installed_fail "$entry: no $key" || return 1
            value=$(entry_value "$entry" "$key\\[ru\\]")
            # Cyrillic letters start with the UTF-8 lead byte 0xd0 or 0xd1, whatever the locale.
            printf '%s' "$value" | LC_ALL=C grep -q $'[\xd0\xd1]' ||
                _installed_fail "$entry: $key[ru] is not Russian: '$value'" || return 1
        done
        [ "$(entry_value "$entry" Hidden)" != true ] || _installed_fail "$entry: Hidden" || return 1
    done
    entry=$root$prefix/share/applications/pelmar-clock.desktop
    [ "$(entry_value "$entry" Categories)" = "Utility;Clock;" ] || _installed_fail "$entry: Categories" || return 1
    [ "$(entry_value "$entry" NoDisplay)" != true ] || _installed_fail "$entry: hidden from the menu" || return 1
    [ "$(find "$root$data/WAV" -name '*.wav' | wc -l)" -eq 33 ] ||
        _installed_fail "$data/WAV does not hold the 33 clips"
}

installed_check_clips() {
    local root=$1 prefix=$2 src=$3 clip
    for clip in "$src"/WAV/*.wav; do
        cmp -s "$clip" "$root$prefix/share/pelmar-clock/WAV/${clip##*/}" ||
            _installed_fail "installed ${clip##*/} differs from the source" || return 1
    done
}
