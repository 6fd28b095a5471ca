// SPDX-License-Identifier: MIT
#pragma once
// The tooltip the tray shows for a hint: at most 63 characters, never cut inside one.

#include <QString>

namespace platform {

/// The longest tooltip the tray is given, in characters (Unicode code points).
inline constexpr int kTrayToolTipMax = 63;

/// The first kTrayToolTipMax code points of `hint` (all of it when shorter); a surrogate pair
/// is kept whole or left out whole. Empty when `showHint` is false.
QString trayToolTip(const QString& hint, bool showHint = true);

} // namespace platform
