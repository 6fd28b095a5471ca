// SPDX-License-Identifier: MIT
#include "platform/win32/widgets/Dpi.h"

namespace platform::win32 {
namespace {

// Newer than the oldest Windows the program runs on: looked up when first needed.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kEffectiveDpi = 0; // MDT_EFFECTIVE_DPI

// Gives null when this Windows lacks the function, so callers test the pointer before use.
// GetModuleHandleW adds no reference to the library, so there is nothing to release.
template <typename Fn> Fn user32(const char* name) {
    return reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT screenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kLayoutDpi;
}

} // namespace

UINT dpiOf(HWND window) {
    // Looked up once, on the first call, and kept for the life of the process.
    static const auto getDpiForWindow = user32<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow && window)
        if (const UINT dpi = getDpiForWindow(window); dpi > 0)
            return dpi;
    return screenDpi();
}

UINT dpiAt(POINT point) {
    static const auto getDpiForMonitor = [] {
        // The library stays loaded, because the function pointer kept in the static is valid only
        // as long as it is.
        HMODULE shcore = LoadLibraryW(L"shcore.dll");
        return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    UINT x = 0, y = 0;
    if (getDpiForMonitor &&
        getDpiForMonitor(MonitorFromPoint(point, MONITOR_DEFAULTTOPRIMARY), kEffectiveDpi, &x, &y) == S_OK &&
        y > 0)
        return y;
    return screenDpi();
}

// Scales the edges and takes the sizes from them, so rectangles that touch in the layout still
// touch afterwards. At one and a half times, with halves rounded up, x 1 and width 1 give edges 2
// and 3, a width of 1; the width scaled alone would be 2 and overlap its neighbour.
Rect scaled(const Rect& rect, UINT dpi) {
    const int left = scaled(rect.x, dpi);
    const int top = scaled(rect.y, dpi);
    return {left, top, scaled(rect.x + rect.width, dpi) - left, scaled(rect.y + rect.height, dpi) - top};
}

void adjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto forDpi = user32<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    // Falls back when the function is missing or fails. FALSE means the window has no menu bar to
    // make room for.
    if (!forDpi || !forDpi(&rect, style, FALSE, exStyle, dpi))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

// On the older path, a metric of 17 on a 96 dpi screen, asked for at 144, gives 25.5, which MulDiv
// rounds to 26.
int systemMetric(int index, UINT dpi) {
    static const auto forDpi = user32<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
    if (forDpi)
        return forDpi(index, dpi);
    // Older systems have one density for the whole screen, the one their metrics are given at.
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(screenDpi()));
}

} // namespace platform::win32
