// SPDX-License-Identifier: MIT
#pragma once
// The push button component on Windows.

#include "platform/components/TButton.h"
#include "platform/win32/widgets/Controls.h"

namespace platform::win32 {

/// A disabled button takes no clicks and is drawn greyed at once, even while the thread is busy
/// (speaking). The system takes the keyboard focus from a window it disables; a button that
/// held it gets it back when it is enabled again, unless the user has put it elsewhere since.
class ButtonComponent final : public TButton {
public:
    explicit ButtonComponent(Button& button);
    ~ButtonComponent() override { button_.OnClick = nullptr; }

    bool Enabled() const override { return button_.Enabled(); }
    void setEnabled(bool enabled) override;
    std::string Hint() const override { return hint_; }
    void setHint(const std::string& hint) override;

private:
    Button& button_;
    std::string hint_;
    bool focusToGiveBack_ = false;
};

} // namespace platform::win32
