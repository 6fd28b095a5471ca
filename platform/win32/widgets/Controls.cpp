// SPDX-License-Identifier: MIT
#include "platform/win32/widgets/Controls.h"

#include "platform/win32/text/Utf16.h"
#include "platform/win32/widgets/ToolTips.h"

#include <commctrl.h>

namespace platform::win32 {

// Builds each control from a system window class and a set of styles passed to Control::create(),
// and answers what the control reports to its parent. Clicks arrive in onCommand() as BN_CLICKED
// and end in OnClick, for the check box by way of setChecked(). Colour requests arrive in
// onColor(), which reads the colour chosen last.
bool Button::Create(HWND parent, const Rect& rect, int id, const std::string& text) {
    return create(parent, WC_BUTTONW, widen(text), WS_TABSTOP | BS_PUSHBUTTON, 0, rect, id);
}

void Button::setHint(const std::string& hint) {
    setToolTip(hwnd, hint);
}

bool Button::onCommand(WORD code) {
    if (code != BN_CLICKED)
        return false;
    if (OnClick)
        OnClick();
    return true;
}

bool CheckBox::Create(HWND parent, const Rect& rect, int id, const std::string& text) {
    // Not BS_AUTOCHECKBOX: the state changes here, so that it and OnClick always agree.
    return create(parent, WC_BUTTONW, widen(text), WS_TABSTOP | BS_CHECKBOX, 0, rect, id);
}

bool CheckBox::Checked() const {
    return checked_;
}

void CheckBox::setChecked(bool checked) {
    if (checked == checked_)
        return;
    // Stored before OnClick runs, so a handler reads the new value, and one that sets the same
    // value again returns at once instead of recursing.
    checked_ = checked;
    SendMessageW(hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (OnClick)
        OnClick();
}

bool CheckBox::onCommand(WORD code) {
    if (code != BN_CLICKED)
        return false;
    setChecked(!checked_);
    return true;
}

bool ReadOnlyEdit::Create(HWND parent, const Rect& rect, int id) {
    return create(parent, WC_EDITW, L"", WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, rect,
                  id);
}

void ReadOnlyEdit::setColor(int systemColor) {
    if (color_ == systemColor)
        return;
    color_ = systemColor;
    // The colour is asked for only when the edit paints, so a change needs a repaint, background
    // included.
    InvalidateRect(hwnd, nullptr, TRUE);
}

HBRUSH ReadOnlyEdit::onColor(HDC dc) {
    SetBkColor(dc, GetSysColor(color_));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // A system brush belongs to Windows and must not be deleted.
    return GetSysColorBrush(color_);
}

bool Label::Create(HWND parent, const Rect& rect, int id, const std::string& text) {
    // SS_NOPREFIX shows an ampersand as it is, instead of underlining the character after it.
    return create(parent, WC_STATICW, widen(text), SS_LEFT | SS_NOPREFIX, 0, rect, id);
}

bool EtchedLine::Create(HWND parent, const Rect& rect, int id) {
    if (!create(parent, WC_STATICW, L"", SS_ETCHEDHORZ, 0, rect, id))
        return false;
    // Some static controls size an etched line themselves on creation; the form's size holds.
    SetWindowPos(hwnd, nullptr, 0, 0, rect.width, rect.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

} // namespace platform::win32
