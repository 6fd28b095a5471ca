// SPDX-License-Identifier: MIT
#include "platform/win32/tray/TrayToolTip.h"

namespace platform::win32 {
namespace {
// Cuts a hint to a limited number of code points by walking its UTF-16 units, two at a time for a
// high surrogate followed by a low one; an unpaired surrogate counts as one.
bool isHigh(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLow(wchar_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
} // namespace

std::wstring trayToolTip(std::wstring_view hint, bool showHint) {
    if (!showHint)
        return {};
    std::size_t units = 0;
    for (int points = 0; points < kTrayToolTipMax && units < hint.size(); ++points) {
        const bool pair = isHigh(hint[units]) && units + 1 < hint.size() && isLow(hint[units + 1]);
        units += pair ? 2 : 1;
    }
    return std::wstring(hint.substr(0, units));
}

} // namespace platform::win32
