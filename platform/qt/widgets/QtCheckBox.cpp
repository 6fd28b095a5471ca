// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/QtCheckBox.h"

namespace platform::qt {

QtCheckBox::QtCheckBox(QCheckBox* box) : box_(box) {
    // toggled comes for every change of state, the program's own included, inside the change.
    toggled_ = QObject::connect(box, &QCheckBox::toggled, box, [this] { raiseEvent(OnClick, this); });
}

QtCheckBox::~QtCheckBox() {
    QObject::disconnect(toggled_);
}

bool QtCheckBox::Checked() const {
    return box_ && box_->isChecked();
}

void QtCheckBox::setChecked(bool checked) {
    if (box_)
        box_->setChecked(checked);
}

} // namespace platform::qt
