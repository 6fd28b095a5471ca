// SPDX-License-Identifier: MIT
// The window built from its description (generated from app/Unit1.ui) as the system sees it:
// each control's class, place, size and text read back from its window, Tab order through
// the dialog manager, and the font at 8 pt, at the density of the screen; and a control that
// the system refuses to make, reported by name.

#include "platform/win32/form/FormBuilder.h"
#include "platform/win32/text/Utf16.h"
#include "platform/win32/widgets/Dpi.h"
#include "platform/win32/widgets/Font.h"
#include "probe.h"

#include <windows.h>
// These need windows.h before them.
#include <algorithm>
#include <commctrl.h>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

using namespace platform::win32;
using probe::check;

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

LOGFONTW logFontOf(HFONT font) {
    LOGFONTW logFont{};
    GetObjectW(font, sizeof(logFont), &logFont);
    return logFont;
}

// The system refuses to make the windows of one class whose text is `refusedText` (any text
// when empty).
const wchar_t* refusedClass = nullptr;
std::wstring refusedText;
HHOOK refusing = nullptr;

LRESULT CALLBACK refuseCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTW& create = *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        const bool byAtom = (reinterpret_cast<ULONG_PTR>(create.lpszClass) >> 16) == 0;
        // Under common controls 6 the system's classes are named by their version: "6.0...!Button".
        const wchar_t* bang = byAtom ? nullptr : wcsrchr(create.lpszClass, L'!');
        const wchar_t* windowClass = bang ? bang + 1 : create.lpszClass;
        if (refusedClass && !byAtom && lstrcmpiW(windowClass, refusedClass) == 0 &&
            (refusedText.empty() || (create.lpszName && refusedText == create.lpszName)))
            return 1;
    }
    return CallNextHookEx(refusing, code, wParam, lParam);
}

// Builds the form in a new window with the system refusing `windowClass` (and `text`): the name
// of the control reported as not made, or "" when the form was built.
std::string notMadeWhenRefusing(const wchar_t* windowClass, const std::wstring& text) {
    const FormDescription& form = kFormDescription;
    HWND top = probe::topWindow(L"refusing", 0, 0, form.rect.width, form.rect.height, WS_OVERLAPPEDWINDOW);
    refusedClass = windowClass;
    refusedText = text;
    refusing = SetWindowsHookExW(WH_CBT, refuseCreation, nullptr, GetCurrentThreadId());
    std::string reported;
    try {
        FormControls controls(top, form);
    } catch (const ControlNotMade& notMade) {
        reported = notMade.name();
    }
    UnhookWindowsHookEx(refusing);
    refusedClass = nullptr;
    DestroyWindow(top);
    return reported;
}

} // namespace

int wmain() {
    probe::initControls();
    const FormDescription& form = kFormDescription;
    HWND top = probe::topWindow(widen(form.caption).c_str(), form.rect.x, form.rect.y, form.rect.width * 3,
                                form.rect.height * 3, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU);
    const UINT dpi = dpiOf(top);
    std::printf("density %u dpi\n", dpi);
    FormControls controls(top, form);
    const LOGFONTW formLogFont = logFontOf(formFont(dpi));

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
        Rect wanted = scaled(c.rect, dpi);
        if (c.kind == ControlKind::Label) {
            // As wide as its text; back from its place only as far as its text needs to end short
            // of what stands after it (or of its page's edge).
            const int width = textWidth(control->font(), widen(control->Text()));
            wanted.width = width;
            const FormControls::Row row = controls.rowOf(c, dpi);
            const int margin = scaled(FormControls::kTextMargin, dpi);
            if (wanted.x + width + margin > row.end)
                wanted.x = std::max(std::min(wanted.x, row.start + scaled(FormControls::kBackMargin, dpi)),
                                    row.end - margin - width);
        }
        check(name + " place", same(place, wanted), describe(place) + " instead of " + describe(wanted));
        if (c.kind == ControlKind::Button || c.kind == ControlKind::CheckBox || c.kind == ControlKind::Label)
            check(name + " text", control->Text() == c.text, "\"" + control->Text() + "\"");
        if (c.kind != ControlKind::EtchedLine) { // a line has no text, and keeps no font
            // The form's font, or its face narrowed where the text would not fit otherwise.
            const LOGFONTW logFont = logFontOf(control->font());
            check(name + " font",
                  control->font() == formFont(dpi) ||
                      (lstrcmpW(logFont.lfFaceName, formLogFont.lfFaceName) == 0 &&
                       logFont.lfHeight == formLogFont.lfHeight && logFont.lfWidth > 0),
                  "another font");
        }
        listed += c.tabOrder > 0 ? 1 : 0;
    }

    check("font at 8 pt",
          formLogFont.lfHeight == -MulDiv(8, static_cast<int>(dpi), 72) &&
              formLogFont.lfCharSet == DEFAULT_CHARSET,
          "height " + std::to_string(formLogFont.lfHeight) + ", charset " +
              std::to_string(formLogFont.lfCharSet));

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

    // A control the system will not make is reported by its name, never left out in silence.
    const struct {
        const char* name;
        const wchar_t* windowClass;
        const wchar_t* text;
        const char* reported;
    } refusals[] = {
        {"a refused tab control is reported", WC_TABCONTROLW, L"", "PageControl1"},
        {"a refused check box is reported", WC_BUTTONW, L"Напомнить в", "CheckBox2"},
        {"refused arrows of a spin edit are reported", UPDOWN_CLASSW, L"", "SpinEdit1"},
        {"a refused label is reported", WC_STATICW, L"Следующее напоминание в", "Label3"},
        {"nothing refused, nothing reported", L"NoSuchClass", L"", ""},
    };
    for (const auto& refusal : refusals) {
        const std::string reported = notMadeWhenRefusing(refusal.windowClass, refusal.text);
        check(refusal.name, reported == refusal.reported,
              reported.empty() ? "the form was built without it" : "reported " + reported);
    }
    return probe::finish();
}
