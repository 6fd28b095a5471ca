// SPDX-License-Identifier: MIT
#include "platform/win32/widgets/ButtonComponent.h"

namespace platform::win32 {

ButtonComponent::ButtonComponent(Button& button) : button_(button) {
    button_.OnClick = [this] { raiseEvent(OnClick, this); };
}

void ButtonComponent::setEnabled(bool enabled) {
    if (enabled == button_.Enabled())
        return;
    if (!enabled) {
        focusToGiveBack_ = focusToGiveBack_ || GetFocus() == button_.hwnd;
        button_.setEnabled(false);
    } else {
        button_.setEnabled(true);
        // Given back only where nothing else holds it: no window of ours, or still the button.
        const HWND focus = GetFocus();
        if (focusToGiveBack_ && (focus == nullptr || focus == button_.hwnd) &&
            GetForegroundWindow() == GetAncestor(button_.hwnd, GA_ROOT))
            SetFocus(button_.hwnd);
        focusToGiveBack_ = false;
    }
    // The thread may stay busy (a phrase being said) before the message loop would paint it.
    UpdateWindow(button_.hwnd);
}

void ButtonComponent::setHint(const std::string& hint) {
    if (hint == hint_)
        return;
    hint_ = hint;
    button_.setHint(hint_);
}

} // namespace platform::win32
