// SPDX-License-Identifier: MIT
#pragma once
// Tooltips for controls (a control's Hint).

#include <string>
#include <windows.h>

namespace platform::win32 {

/// Shows `hint` (UTF-8) while the pointer rests on `control`; an empty hint removes it. One
/// tooltip window per top-level window, made on first use.
void setToolTip(HWND control, const std::string& hint);

} // namespace platform::win32
