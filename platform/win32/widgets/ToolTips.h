// SPDX-License-Identifier: MIT
#pragma once
// Tooltips for controls (a control's Hint).

#include <string>
#include <windows.h>

namespace platform::win32 {

/// Shows `hint` (UTF-8) while the pointer rests on `control`; an empty hint removes it. One
/// tooltip window per top-level window, made on first use. While that window is hidden the hint
/// is only kept (nobody can point at it, and the time in say1's hint changes every second):
/// showPendingToolTips gives the tooltip what was kept when the window is shown.
void setToolTip(HWND control, const std::string& hint);
/// The hints kept for the controls of `topLevel` while it was hidden go to its tooltip.
void showPendingToolTips(HWND topLevel);

} // namespace platform::win32
