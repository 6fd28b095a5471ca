// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/ButtonComponent.h"

#include "platform/qt/widgets/WidgetText.h"

namespace platform::qt {

// Holds a button's enabled flag and hint in fields until attach() copies them into the Qt button,
// which alone is read and written afterwards. The fields then go stale.
ButtonComponent::ButtonComponent(const ButtonValues& stored) : enabled_(stored.enabled), hint_(stored.hint) {}

ButtonComponent::~ButtonComponent() {
    // The connection's context is the button, which may outlive this component; its lambda would
    // then use a dangling this.
    QObject::disconnect(clicked_);
}

void ButtonComponent::attach(QAbstractButton* button) {
    if (attached_ || !button)
        return;
    // Kept apart from button_, which turns null when the widget is destroyed: getters then give
    // false or empty, not the old fields.
    attached_ = true;
    button_ = button;
    button->setEnabled(enabled_);
    button->setToolTip(QString::fromStdString(hint_));
    clicked_ =
        QObject::connect(button, &QAbstractButton::clicked, button, [this] { raiseEvent(OnClick, this); });
}

bool ButtonComponent::Enabled() const {
    if (!attached_)
        return enabled_;
    return button_ && button_->isEnabled();
}

void ButtonComponent::setEnabled(bool enabled) {
    if (!attached_)
        enabled_ = enabled;
    else if (button_)
        button_->setEnabled(enabled);
}

std::string ButtonComponent::Hint() const {
    if (!attached_)
        return hint_;
    return button_ ? button_->toolTip().toStdString() : std::string();
}

void ButtonComponent::setHint(const std::string& hint) {
    if (!attached_)
        hint_ = asWidgetText(hint);
    else if (button_)
        button_->setToolTip(QString::fromStdString(hint));
}

} // namespace platform::qt
