// SPDX-License-Identifier: MIT
// The window built from its description (generated from app/Unit1.ui) as the system sees it:
// each control's class, place, size and text read back from its window, Tab order through
// the dialog manager, and the font at 8 pt. Prints "ok NAME" or "FAIL NAME: ..."; the exit
// status is the number of failures.

#include "platform/win32/form/FormBuilder.h"
#include "platform/win32/text/Utf16.h"
#include "platform/win32/widgets/Font.h"

#include <windows.h>
// These need windows.h before them.
#include <commctrl.h>
#include <cstdio>
#include <string>

namespace {

using namespace platform::win32;

int gFailures = 0;
void check(const std::string& name, bool ok, const std::string& detail) {
    std::printf(ok ? "ok %s\n" : "FAIL %s: %s\n", name.c_str(), detail.c_str());
    gFailures += ok ? 0 : 1;
}

std::string describe(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// The window's rectangle in its parent's client coordinates.
Rect placeOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

LRESULT CALLBACK topProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (reflectToControl(message, wParam, lParam, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int wmain() {
    INITCOMMONCONTROLSEX common{sizeof(common), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_TAB_CLASSES};
    InitCommonControlsEx(&common);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW topClass{};
    topClass.cbSize = sizeof(topClass);
    topClass.lpfnWndProc = topProc;
    topClass.hInstance = instance;
    topClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    topClass.lpszClassName = L"FormProbe";
    RegisterClassExW(&topClass);
    const FormDescription& form = kFormDescription;
    HWND top = CreateWindowExW(WS_EX_CONTROLPARENT, L"FormProbe", widen(form.caption).c_str(),
                               WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, form.rect.x, form.rect.y,
                               form.rect.width, form.rect.height, nullptr, nullptr, instance, nullptr);
    FormControls controls(top, form);

    int listed = 0;
    for (const ControlDescription& c : form.controls) {
        if (c.kind == ControlKind::TabPage)
            continue;
        const std::string name(c.name);
        Control* control = controls.find(c.name);
        if (!control || !control->hwnd) {
            check(name, false, "not built");
            continue;
        }
        Rect place = placeOf(control->hwnd);
        if (auto* spin = dynamic_cast<SpinEdit*>(control)) {
            // The edit and its arrows share the described rectangle.
            const Rect arrows = placeOf(spin->upDown());
            place.width = arrows.x + arrows.width - place.x;
        }
        check(name + " place", same(place, c.rect), describe(place) + " instead of " + describe(c.rect));
        if (c.kind == ControlKind::Button || c.kind == ControlKind::CheckBox || c.kind == ControlKind::Label)
            check(name + " text", control->Text() == c.text, "\"" + control->Text() + "\"");
        if (c.kind != ControlKind::EtchedLine) { // a line has no text, and keeps no font
            const auto font = reinterpret_cast<HFONT>(SendMessageW(control->hwnd, WM_GETFONT, 0, 0));
            check(name + " font", font == formFont(), "another font");
        }
        listed += c.tabOrder > 0 ? 1 : 0;
    }

    LOGFONTW logFont{};
    GetObjectW(formFont(), sizeof(logFont), &logFont);
    HDC screen = GetDC(nullptr);
    const int pixels = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    check("font at 8 pt", logFont.lfHeight == pixels && logFont.lfCharSet == DEFAULT_CHARSET,
          "height " + std::to_string(logFont.lfHeight) + ", charset " + std::to_string(logFont.lfCharSet));

    // Tab order on the first page, from the first listed control on.
    std::string order, wanted;
    HWND first = nullptr;
    for (int n = 1; n <= listed; ++n)
        for (const ControlDescription& c : form.controls)
            if (c.tabOrder == n && c.page == 1) {
                wanted += std::string(c.name) + " ";
                if (!first)
                    first = controls.find(c.name)->hwnd;
            }
    HWND page = GetParent(first);
    HWND at = first;
    do {
        for (const ControlDescription& c : form.controls)
            if (Control* control = controls.find(c.name); control && control->hwnd == at)
                order += std::string(c.name) + " ";
        at = GetNextDlgTabItem(page, at, FALSE);
    } while (at && at != first);
    check("Tab order of the first page", order == wanted, "\"" + order + "\" instead of \"" + wanted + "\"");

    DestroyWindow(top);
    std::printf("%d failed\n", gFailures);
    return gFailures;
}
