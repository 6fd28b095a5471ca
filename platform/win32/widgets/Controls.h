// SPDX-License-Identifier: MIT
#pragma once
// The plain controls of the form: push button, check box, read-only edit, label, etched line.

#include "platform/win32/widgets/Control.h"

#include <functional>

namespace platform::win32 {

class Button : public Control {
public:
    bool Create(HWND parent, const Rect& rect, int id, const std::string& text);
    /// The tooltip shown while the pointer rests on the button (UTF-8; empty: none).
    void setHint(const std::string& hint);
    std::function<void()> OnClick;
    bool onCommand(WORD code) override;
};

/// OnClick follows every change of Checked: a click, the keyboard, or setChecked() with a
/// new value; never a setChecked() that keeps the value.
class CheckBox : public Control {
public:
    bool Create(HWND parent, const Rect& rect, int id, const std::string& text);
    bool Checked() const;
    void setChecked(bool checked);
    std::function<void()> OnClick;
    bool onCommand(WORD code) override;

private:
    bool checked_ = false;
};

/// A read-only edit whose background is one of the system's colours.
class ReadOnlyEdit : public Control {
public:
    bool Create(HWND parent, const Rect& rect, int id);
    /// A system colour index: COLOR_MENU (the form's grey) or COLOR_WINDOW (white).
    void setColor(int systemColor);
    int Color() const { return color_; }
    HBRUSH onColor(HDC dc) override;

private:
    int color_ = COLOR_WINDOW;
};

class Label : public Control {
public:
    bool Create(HWND parent, const Rect& rect, int id, const std::string& text);
};

/// A sunken horizontal line.
class EtchedLine : public Control {
public:
    bool Create(HWND parent, const Rect& rect, int id);
};

} // namespace platform::win32
