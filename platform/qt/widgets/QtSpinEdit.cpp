// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/QtSpinEdit.h"

namespace platform::qt {

QtSpinEdit::QtSpinEdit(SpinEditWidget* spin) : spin_(spin) {
    changed_ =
        QObject::connect(spin, &SpinEditWidget::OnChange, spin, [this] { raiseEvent(OnChange, this); });
    clicked_ = QObject::connect(spin, &SpinEditWidget::OnClick, spin, [this] { raiseEvent(OnClick, this); });
}

QtSpinEdit::~QtSpinEdit() {
    // Both handlers capture this but are bound to the widget's lifetime, so they must be cut here
    // in case the widget lives longer.
    QObject::disconnect(changed_);
    QObject::disconnect(clicked_);
}

int QtSpinEdit::MinValue() const {
    // Once the widget is destroyed, the range and the value all read as 0.
    return spin_ ? spin_->MinValue() : 0;
}

int QtSpinEdit::MaxValue() const {
    return spin_ ? spin_->MaxValue() : 0;
}

int QtSpinEdit::Value() const {
    return spin_ ? spin_->Value() : 0;
}

void QtSpinEdit::setValue(int value) {
    if (spin_)
        spin_->setValue(value);
}

} // namespace platform::qt
