// SPDX-License-Identifier: MIT
#pragma once
// A whole-number spin edit: an edit with an up-down control, whose value is read from its text.

#include "platform/win32/widgets/Control.h"

#include <functional>

namespace platform::win32 {

/// The text is the state (the rules are platform/SpinValue.h): Value() is the number it spells
/// held within MinValue..MaxValue, MinValue when it spells none. Only a sign and digits can be
/// typed or pasted. A number beyond the range is rewritten as that end when the focus moves to
/// another control of the same window.
///
/// OnChange follows every change of the text, whatever made it, never a text set to what it
/// was. OnClick follows a left click (press and release) in the text part only; the second
/// click of a double-click does not count. The arrows and Up/Down step by 1 from Value() and
/// stop at the ends without a notification there.
class SpinEdit : public Control {
public:
    bool Create(HWND parent, const Rect& rect, int id);
    /// The edit and its arrows together fill `rect`.
    void place(const Rect& rect, UINT dpi) override;

    int MinValue() const { return min_; }
    /// Also raises MaxValue to `value` if it was lower. The text is left as it is.
    void setMinValue(int value);
    int MaxValue() const { return max_; }
    /// Also lowers MinValue to `value` if it was higher. The text is left as it is.
    void setMaxValue(int value);
    int Value() const;
    /// Writes `value`, held within the range, as the text.
    void setValue(int value);

    /// The up-down control beside the edit.
    HWND upDown() const { return upDown_; }

    std::function<void()> OnChange;
    std::function<void()> OnClick;

    bool onCommand(WORD code) override;
    bool onNotify(const NMHDR& header, LRESULT& result) override;

private:
    static LRESULT CALLBACK editProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR self);
    LRESULT editMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void step(int delta);
    void clampOnLeave(HWND focusGoesTo);
    bool pasteAllowed() const;

    HWND upDown_ = nullptr;
    int min_ = 0;
    int max_ = 99;
    std::string notifiedText_;
    bool pressInText_ = false;
};

} // namespace platform::win32
