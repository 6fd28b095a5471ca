// SPDX-License-Identifier: MIT
#pragma once
// The window procedure of a window that an object makes and handles itself.

#include <windows.h>

namespace platform::win32 {

/// The procedure of a window class whose windows are each made by one `Owner`, which passes
/// `this` as the creation parameter of CreateWindowExW and keeps the handle in `Window`. Every
/// message for that window goes to `Handle`; what comes before CreateWindowExW has returned (the
/// creation messages) and after the owner has let go of the handle goes to DefWindowProcW.
template <class Owner, HWND Owner::*Window, LRESULT (Owner::*Handle)(UINT, WPARAM, LPARAM)>
LRESULT CALLBACK memberWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner && owner->*Window == window)
        return (owner->*Handle)(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace platform::win32
