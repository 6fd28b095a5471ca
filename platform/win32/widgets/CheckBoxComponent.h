// SPDX-License-Identifier: MIT
#pragma once
// The check box component on Windows: OnClick on every change of state, by the user or the program.

#include "platform/components/TCheckBox.h"
#include "platform/win32/widgets/Controls.h"

namespace platform::win32 {

class CheckBoxComponent final : public TCheckBox {
public:
    explicit CheckBoxComponent(CheckBox& box) : box_(box) {
        box_.OnClick = [this] { raiseEvent(OnClick, this); };
    }
    ~CheckBoxComponent() override { box_.OnClick = nullptr; }

    bool Checked() const override { return box_.Checked(); }
    void setChecked(bool checked) override { box_.setChecked(checked); }

private:
    CheckBox& box_;
};

} // namespace platform::win32
