// SPDX-License-Identifier: MIT
#pragma once
// The tooltip the tray shows for a hint: at most 63 characters, never cut inside one.

#include <string>

namespace platform {

/// The longest tooltip the tray is given, in characters (Unicode code points).
inline constexpr int kTrayToolTipMax = 63;

/// The first kTrayToolTipMax code points of the UTF-8 text `hint` (all of it when shorter),
/// never ending inside a character's bytes. Empty when `showHint` is false.
std::string trayToolTip(const std::string& hint, bool showHint = true);

} // namespace platform
