// SPDX-License-Identifier: MIT
#include "platform/win32/widgets/Panel.h"

namespace platform::win32 {
namespace {

// Registers the panel's window class on first use and creates panels from it. Controls send their
// notifications to their parent, so the panel's procedure offers each message to reflectToControl
// first and leaves the rest to the default handling.
constexpr wchar_t kPanelClass[] = L"PelmarClockPanel";

LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (reflectToControl(message, wParam, lParam, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

void registerPanelClass(HINSTANCE instance) {
    // A window class can be registered under a name once per module, hence the static: later
    // panels reuse the first registration.
    static const bool registered = [instance] {
        WNDCLASSEXW panelClass{};
        panelClass.cbSize = sizeof(panelClass);
        panelClass.lpfnWndProc = panelProc;
        panelClass.hInstance = instance;
        panelClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        panelClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        panelClass.lpszClassName = kPanelClass;
        return RegisterClassExW(&panelClass) != 0;
    }();
    (void)registered;
}

} // namespace

bool Panel::Create(HWND parent, const Rect& rect, int id) {
    registerPanelClass(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)));
    // WS_CLIPCHILDREN keeps the panel's background from being painted over its controls.
    return create(parent, kPanelClass, L"", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, rect, id);
}

} // namespace platform::win32
