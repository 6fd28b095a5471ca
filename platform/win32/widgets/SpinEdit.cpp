// SPDX-License-Identifier: MIT
#include "platform/win32/widgets/SpinEdit.h"

#include "platform/shared/SpinEditRules.h"
#include "platform/win32/text/Utf16.h"
#include "platform/win32/widgets/Dpi.h"

#include <algorithm>
#include <commctrl.h>
#include <string>

namespace platform::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;
// The up-down control's own width beside its buddy, and how far it lies over the buddy's
// border, at 96 pixels per inch.
constexpr int kArrowsWidth = 16;
constexpr int kArrowsOverlap = 2;

} // namespace

bool SpinEdit::Create(HWND parent, const Rect& rect, int id) {
    if (!create(parent, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, rect, id))
        return false;
    // No UDS_SETBUDDYINT: the up-down only asks; the value and the text are ours, from the rules.
    // UDS_ARROWKEYS makes Up/Down in the edit press the arrows. UDS_ALIGNRIGHT puts the arrows
    // inside the given rectangle, as one control of that size.
    upDown_ = CreateWindowExW(
        0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0,
        0, 0, parent, nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
        nullptr);
    if (!upDown_)
        return false;
    SendMessageW(upDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hwnd), 0);
    place(rect, dpiOf(parent));
    // The arrows never stop on their own: the range the up-down knows is wider than any value.
    SendMessageW(upDown_, UDM_SETRANGE32, static_cast<WPARAM>(-0x3FFFFFFF), 0x3FFFFFFF);
    SetWindowSubclass(hwnd, &SpinEdit::editProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    adopt(upDown_);
    notifiedText_ = Text();
    return true;
}

void SpinEdit::place(const Rect& rect, UINT dpi) {
    // As UDS_ALIGNRIGHT lays the pair out: the arrows at the right of the rectangle, over the
    // edit's right border, the edit up to them.
    const int arrows = std::min(scaled(kArrowsWidth, dpi), rect.width);
    const int overlap = scaled(kArrowsOverlap, dpi);
    SetWindowPos(hwnd, nullptr, rect.x, rect.y, rect.width - arrows + overlap, rect.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(upDown_, nullptr, rect.x + rect.width - arrows, rect.y, arrows, rect.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void SpinEdit::setMinValue(int value) {
    min_ = value;
    max_ = std::max(max_, value);
}

void SpinEdit::setMaxValue(int value) {
    max_ = value;
    min_ = std::min(min_, value);
}

int SpinEdit::Value() const {
    // The text as the edit last reported it changed: the clock reads the value every second, and
    // every read of the window's text is a round trip to the window system (under Wine, several).
    return spinedit::valueOf(notifiedText_, min_, max_);
}

void SpinEdit::setValue(int value) {
    setText(std::to_string(std::clamp(value, min_, max_)));
}

bool SpinEdit::onCommand(WORD code) {
    if (code != EN_CHANGE)
        return false;
    // The edit reports a change even for a text set to what it was.
    std::string text = Text();
    if (text == notifiedText_)
        return true;
    notifiedText_ = std::move(text);
    if (OnChange)
        OnChange();
    return true;
}

void SpinEdit::step(int delta) {
    if (const int next = spinedit::stepped(Value(), delta, min_, max_); next != Value()) {
        setText(std::to_string(next));
        // The caret after the number, as after typing it.
        SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    }
}

void SpinEdit::clampOnLeave(HWND focusGoesTo) {
    // Only a move within the window: the focus lent to another program comes back unchanged.
    if (!focusGoesTo || GetAncestor(focusGoesTo, GA_ROOT) != GetAncestor(hwnd, GA_ROOT))
        return;
    if (const std::optional<std::string> clamped = spinedit::correctedOnLeave(Text(), min_, max_))
        setText(*clamped);
}

bool SpinEdit::pasteAllowed() const {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(hwnd))
        return false;
    bool allowed = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            const std::wstring_view pasted(text);
            allowed = std::all_of(pasted.begin(), pasted.end(),
                                  [](wchar_t c) { return spinedit::mayBeTyped(static_cast<char32_t>(c)); });
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return allowed;
}

LRESULT CALLBACK SpinEdit::editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR self) {
    auto* spin = reinterpret_cast<SpinEdit*>(self);
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &SpinEdit::editProc, kSubclassId);
    return spin->editMessage(message, wParam, lParam);
}

LRESULT SpinEdit::editMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR:
        // Control characters (Backspace, Ctrl+C, ...) go through; of the rest only a sign or digit.
        if (wParam >= 0x20 && !spinedit::mayBeTyped(static_cast<char32_t>(wParam))) {
            MessageBeep(MB_OK);
            return 0;
        }
        break;
    case WM_PASTE:
        if (!pasteAllowed()) {
            MessageBeep(MB_OK);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        pressInText_ = true;
        break;
    case WM_LBUTTONDBLCLK:
        pressInText_ = false; // the double-click's second press
        break;
    case WM_LBUTTONUP: {
        const bool click = pressInText_;
        pressInText_ = false;
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        if (click && OnClick)
            OnClick();
        return result;
    }
    case WM_KILLFOCUS:
        clampOnLeave(reinterpret_cast<HWND>(wParam));
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

bool SpinEdit::onNotify(const NMHDR& header, LRESULT& result) {
    if (header.hwndFrom != upDown_ || header.code != UDN_DELTAPOS)
        return false;
    const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
    if (change.iDelta != 0)
        step(change.iDelta);
    result = TRUE; // the up-down's own position stays where it is
    return true;
}

} // namespace platform::win32
