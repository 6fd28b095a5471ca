// SPDX-License-Identifier: MIT
#pragma once
// A push button that keeps the keyboard focus while it is disabled.

#include <QPushButton>

/// Disabling a QPushButton that has the focus hands the focus to the next control, which then
/// takes keys meant for the button (and a spin edit's focus-out even changes its value). This
/// button keeps the focus through a disabled spell, as buttons do on Windows: keys reach nothing
/// meanwhile, and the button takes them again once enabled. It is disabled in every other way.
namespace platform::qt {

class FocusKeepingButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    bool focusNextPrevChild(bool next) override;
};

} // namespace platform::qt
