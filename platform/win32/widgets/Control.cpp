// SPDX-License-Identifier: MIT
#include "platform/win32/widgets/Control.h"

#include "platform/win32/text/Utf16.h"
#include "platform/win32/widgets/Dpi.h"
#include "platform/win32/widgets/Font.h"

#include <commctrl.h>

namespace platform::win32 {
namespace {
// Wraps a child window and leads the messages it sends its parent back to the wrapper object. The
// link is a window property holding a plain pointer to the Control, set by create() and, for
// further windows, by adopt(). reflectToControl() finds the sender in the parent's message, looks
// up that pointer through controlOf() and calls the matching virtual method. The object must
// therefore outlive the messages of every window tied to it.
constexpr wchar_t kControlProperty[] = L"PelmarClock.Control";
}

std::string Control::Text() const {
    const int length = GetWindowTextLengthW(hwnd);
    // One unit more than the length, because GetWindowTextW writes a terminating null; its return
    // value leaves that out, so the resize drops it.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return narrow(text);
}

void Control::setText(const std::string& text) {
    SetWindowTextW(hwnd, widen(text).c_str());
}

bool Control::create(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style,
                     DWORD exStyle, const Rect& rect, int id) {
    hwnd = CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, rect.x, rect.y,
                           rect.width, rect.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    if (!hwnd)
        return false;
    // Messages sent to the parent while CreateWindowExW is still running come before this, so
    // controlOf() finds no wrapper for them.
    SetPropW(hwnd, kControlProperty, this);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(formFont(dpiOf(parent))), FALSE);
    return true;
}

void Control::place(const Rect& rect, UINT /*dpi*/) {
    SetWindowPos(hwnd, nullptr, rect.x, rect.y, rect.width, rect.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::setFont(HFONT font) {
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void Control::adopt(HWND part) {
    SetPropW(part, kControlProperty, this);
}

Control* controlOf(HWND hwnd) {
    return hwnd ? static_cast<Control*>(GetPropW(hwnd, kControlProperty)) : nullptr;
}

bool reflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_COMMAND:
        // lParam is null for menu and accelerator commands; controlOf() then gives nullptr and the
        // parent handles the message itself.
        if (Control* control = controlOf(reinterpret_cast<HWND>(lParam))) {
            result = 0;
            return control->onCommand(HIWORD(wParam));
        }
        return false;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (Control* control = controlOf(header->hwndFrom))
            return control->onNotify(*header, result);
        return false;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        if (Control* control = controlOf(reinterpret_cast<HWND>(lParam))) {
            // Without a brush the message counts as not taken, leaving the colours to the parent's
            // default handling.
            if (HBRUSH brush = control->onColor(reinterpret_cast<HDC>(wParam))) {
                result = reinterpret_cast<LRESULT>(brush);
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

} // namespace platform::win32
