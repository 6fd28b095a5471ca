# SPDX-License-Identifier: MIT
# The Wine prefix as the Windows tests need it: what the program draws with set by the test, not
# taken from the machine. Source after wine.sh; call win32_prefix_setup once wine_start has run.
#
#   win32_prefix_setup [DPI]
#       The prefix's fonts are the test's own, copied into its Fonts folder: Wine's Tahoma
#       (fonts-wine), which Wine draws "MS Shell Dlg" with, and Liberation Sans
#       (fonts-liberation) as Microsoft Sans Serif, the window's face on Windows, which it stands
#       in for a little wider than the real one (so a layout that fits it fits on Windows). No
#       font of the machine's reaches Wine (a fontconfig file of our own that lists none). The
#       menu colour is MENU_RGB,
#       apart from the window colour (Wine's default makes both white), so that the next-time
#       box's colour can be told from its pixels. With DPI, the screen's density is DPI pixels
#       per inch (LogPixels). The prefix's processes are ended, so that the next start reads it
#       all afresh.

MENU_RGB="200,210,220"
WINDOW_RGB="255,255,255"
WIN32_WINE_FONTS=${WIN32_WINE_FONTS:-/usr/share/wine/fonts}
WIN32_LIBERATION_FONTS=${WIN32_LIBERATION_FONTS:-/usr/share/fonts/truetype/liberation}

win32_prefix_setup() {
    local dpi=${1:-}
    local font
    for font in "$WIN32_WINE_FONTS/tahoma.ttf" "$WIN32_LIBERATION_FONTS/LiberationSans-Regular.ttf"; do
        [ -f "$font" ] || {
            echo "win32_prefix_setup: $font is missing (packages fonts-wine, fonts-liberation)" >&2
            return 1
        }
    done
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts" "$HARNESS_DIR/cache/wine-fontconfig" || return 1
    cp "$WIN32_WINE_FONTS/tahoma.ttf" "$WIN32_LIBERATION_FONTS/LiberationSans-Regular.ttf" \
        "$WINEPREFIX/drive_c/windows/Fonts/" || return 1
    wine_reg_add 'HKCU\Software\Wine\Fonts\Replacements' /v "Microsoft Sans Serif" /d "Liberation Sans" || return 1
    cat >"$HARNESS_DIR/wine-fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><cachedir>$HARNESS_DIR/cache/wine-fontconfig</cachedir></fontconfig>
CONF
    export FONTCONFIG_FILE="$HARNESS_DIR/wine-fonts.conf"
    wine_reg_add 'HKCU\Control Panel\Colors' /v Menu /d "${MENU_RGB//,/ }" || return 1
    if [ -n "$dpi" ]; then
        wine_reg_add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" || return 1
    fi
    # The prefix's running processes keep what they read; the next start reads it again. (Its
    # server may have ended on its own by now, on a loaded machine.)
    wine_server_end || {
        echo "win32_prefix_setup: the prefix's wineserver did not end" >&2
        return 1
    }
}
