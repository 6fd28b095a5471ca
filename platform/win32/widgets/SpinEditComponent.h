// SPDX-License-Identifier: MIT
#pragma once
// The spin edit component on Windows, over the edit with its up-down control.

#include "platform/components/TSpinEdit.h"
#include "platform/win32/widgets/SpinEdit.h"

namespace platform::win32 {

class SpinEditComponent final : public TSpinEdit {
public:
    explicit SpinEditComponent(SpinEdit& spin) : spin_(spin) {
        spin_.OnChange = [this] { raiseEvent(OnChange, this); };
        spin_.OnClick = [this] { raiseEvent(OnClick, this); };
    }
    ~SpinEditComponent() override {
        spin_.OnChange = nullptr;
        spin_.OnClick = nullptr;
    }

    int MinValue() const override { return spin_.MinValue(); }
    int MaxValue() const override { return spin_.MaxValue(); }
    int Value() const override { return spin_.Value(); }
    void setValue(int value) override { spin_.setValue(value); }

private:
    SpinEdit& spin_;
};

} // namespace platform::win32
