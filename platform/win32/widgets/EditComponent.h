// SPDX-License-Identifier: MIT
#pragma once
// The read-only edit component on Windows: its text, and the menu or window colour behind it.

#include "platform/components/TEdit.h"
#include "platform/win32/widgets/Controls.h"

namespace platform::win32 {

class EditComponent final : public TEdit {
public:
    explicit EditComponent(ReadOnlyEdit& edit) : edit_(edit), text_(edit.Text()) {}

    /// The text as last set: the field is read-only, and the clock reads it every second (every
    /// read of the window's text is a round trip to the window system).
    std::string Text() const override { return text_; }
    void setText(const std::string& text) override {
        if (text == text_)
            return;
        text_ = text;
        edit_.setText(text);
    }
    TColor Color() const override { return edit_.Color() == COLOR_MENU ? clMenu : clWindow; }
    void setColor(TColor color) override { edit_.setColor(color == clMenu ? COLOR_MENU : COLOR_WINDOW); }

private:
    ReadOnlyEdit& edit_;
    std::string text_;
};

} // namespace platform::win32
