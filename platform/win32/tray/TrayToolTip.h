// SPDX-License-Identifier: MIT
#pragma once
// The tooltip the tray is given for a hint: at most 63 characters, never cut inside one.

#include <string>
#include <string_view>

namespace platform::win32 {

/// The longest tooltip the tray is given, in characters (code points). The tray's own field
/// (NOTIFYICONDATAW::szTip) takes 127 UTF-16 units, so 63 characters always fit.
inline constexpr int kTrayToolTipMax = 63;

/// The first kTrayToolTipMax code points of `hint`, a surrogate pair kept whole or left out
/// whole. Empty when `showHint` is false.
std::wstring trayToolTip(std::wstring_view hint, bool showHint = true);

} // namespace platform::win32
