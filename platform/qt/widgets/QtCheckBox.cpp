// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/QtCheckBox.h"

namespace platform::qt {

QtCheckBox::QtCheckBox(const CheckBoxValues& stored) : checked_(stored.checked) {}

QtCheckBox::~QtCheckBox() {
    QObject::disconnect(toggled_);
}

void QtCheckBox::attach(QCheckBox* box) {
    if (attached_ || !box)
        return;
    attached_ = true;
    box_ = box;
    box->setChecked(checked_);
    // toggled comes for every change of state, the program's own included, inside the change.
    toggled_ = QObject::connect(box, &QCheckBox::toggled, box, [this] { raiseEvent(OnClick, this); });
}

bool QtCheckBox::Checked() const {
    if (!attached_)
        return checked_;
    return box_ && box_->isChecked();
}

void QtCheckBox::setChecked(bool checked) {
    if (attached_) {
        if (box_)
            box_->setChecked(checked);
        return;
    }
    if (checked == checked_)
        return;
    checked_ = checked;
    raiseEvent(OnClick, this);
}

} // namespace platform::qt
