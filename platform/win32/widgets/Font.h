// SPDX-License-Identifier: MIT
#pragma once
// The form's font: the system's message font at 8 pt.

#include <windows.h>

namespace platform::win32 {

/// The system's message font (Segoe UI, Tahoma, ...) at 8 pt for the screen's density, with
/// DEFAULT_CHARSET so that Cyrillic is drawn from the font itself or its linked fonts. Made
/// once, kept for the program's life.
HFONT formFont();

} // namespace platform::win32
