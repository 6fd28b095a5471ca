// SPDX-License-Identifier: MIT
#pragma once
// What every control wrapper shares: its window, and the notifications its parent hands on.

#include <string>
#include <windows.h>

namespace platform::win32 {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// A control owns its HWND (destroyed with the parent window). Parents built with Panel hand
/// each control the notifications it sends them (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*), so a
/// control keeps its own behaviour in one place.
class Control {
public:
    virtual ~Control() = default;
    HWND hwnd = nullptr;

    std::string Text() const;
    void setText(const std::string& text);
    bool Enabled() const { return IsWindowEnabled(hwnd) != FALSE; }
    void setEnabled(bool enabled) { EnableWindow(hwnd, enabled ? TRUE : FALSE); }
    void setFocus() { SetFocus(hwnd); }

    /// Moves the control to `rect`, in its parent's client coordinates, drawn at `dpi` pixels
    /// per inch (what the control draws beside its text, such as the spin edit's arrows).
    virtual void place(const Rect& rect, UINT dpi);
    /// The font the control draws its text in; the form's until set.
    virtual void setFont(HFONT font);
    HFONT font() const { return reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)); }

    virtual bool onCommand(WORD /*code*/) { return false; }
    virtual bool onNotify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
    /// WM_CTLCOLOR*: a brush for the background, or nullptr for the default.
    virtual HBRUSH onColor(HDC /*dc*/) { return nullptr; }

protected:
    /// Creates the window and ties it to this object; the control's font is the form's at the
    /// parent's density.
    bool create(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD exStyle,
                const Rect& rect, int id);
    /// Ties a further window of the control (a part of it) to this object too.
    void adopt(HWND part);
};

/// The wrapper of a control window created by Control::create, or nullptr.
Control* controlOf(HWND hwnd);

/// Hands a parent's message to the control it comes from. True when the control took it;
/// `result` is then the message's result.
bool reflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

} // namespace platform::win32
