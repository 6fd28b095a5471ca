// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/CheckBoxComponent.h"

namespace platform::qt {

// Keeps a check state and raises OnClick when it changes: from setChecked() before attach(), from
// the Qt box's toggled signal afterwards.
CheckBoxComponent::CheckBoxComponent(const CheckBoxValues& stored) : checked_(stored.checked) {}

CheckBoxComponent::~CheckBoxComponent() {
    QObject::disconnect(toggled_);
}

void CheckBoxComponent::attach(QCheckBox* box) {
    if (attached_ || !box)
        return;
    attached_ = true;
    box_ = box;
    // Done before toggled is connected, so handing over a stored true raises no OnClick.
    box->setChecked(checked_);
    // toggled comes for every change of state, the program's own included, inside the change.
    toggled_ = QObject::connect(box, &QCheckBox::toggled, box, [this] { raiseEvent(OnClick, this); });
}

bool CheckBoxComponent::Checked() const {
    if (!attached_)
        return checked_;
    return box_ && box_->isChecked();
}

void CheckBoxComponent::setChecked(bool checked) {
    if (attached_) {
        if (box_)
            box_->setChecked(checked);
        return;
    }
    if (checked == checked_)
        return;
    // Stored before the event, so a handler calling Checked() sees the new value.
    checked_ = checked;
    raiseEvent(OnClick, this);
}

} // namespace platform::qt
