// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/QtButton.h"

namespace platform::qt {

QtButton::QtButton(QAbstractButton* button) : button_(button) {
    clicked_ =
        QObject::connect(button, &QAbstractButton::clicked, button, [this] { raiseEvent(OnClick, this); });
}

QtButton::~QtButton() {
    // The handler captures this, while the connection lasts as long as the button, which may
    // outlive this object; without the cut a later click would call into a destroyed one.
    QObject::disconnect(clicked_);
}

bool QtButton::Enabled() const {
    // The QPointer turns null when the button is destroyed, and then reads as disabled.
    return button_ && button_->isEnabled();
}

void QtButton::setEnabled(bool enabled) {
    if (button_)
        button_->setEnabled(enabled);
}

std::string QtButton::Hint() const {
    return button_ ? button_->toolTip().toStdString() : std::string();
}

void QtButton::setHint(const std::string& hint) {
    if (button_)
        button_->setToolTip(QString::fromStdString(hint));
}

} // namespace platform::qt
