// SPDX-License-Identifier: MIT
#pragma once
// Pixel densities: the window's own where the system tells monitors apart, the screen's else.
// The layout is given at 96 pixels per inch and scaled from there.

#include "platform/win32/widgets/Control.h"

#include <windows.h>

namespace platform::win32 {

/// The density the layout is given at.
inline constexpr UINT kLayoutDpi = 96;

/// The pixels per inch `window` is drawn at: its monitor's (Windows 10 1607 and later, with the
/// program per-monitor aware), else the screen's.
UINT dpiOf(HWND window);
/// The pixels per inch of the monitor that holds `point` (Windows 8.1 and later), else the
/// screen's: for a window that is about to be made there.
UINT dpiAt(POINT point);

/// `value` pixels at 96 pixels per inch, at `dpi`.
inline int scaled(int value, UINT dpi) {
    return MulDiv(value, static_cast<int>(dpi), static_cast<int>(kLayoutDpi));
}
/// `rect` at 96 pixels per inch, at `dpi`: its edges scaled, so that controls that meet at 96
/// still meet.
Rect scaled(const Rect& rect, UINT dpi);

/// The window rectangle for the client rectangle `rect` (AdjustWindowRectEx) with the frame
/// drawn at `dpi`.
void adjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);
/// A system metric (GetSystemMetrics) as it is at `dpi`.
int systemMetric(int index, UINT dpi);

} // namespace platform::win32
