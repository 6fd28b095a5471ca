// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/SpinEditComponent.h"

#include "platform/shared/SpinEditRules.h"

#include <algorithm>

namespace platform::qt {
namespace {

// The text SpinEditWidget::setValue writes.
std::string textOf(int value, int min, int max) {
    return std::to_string(std::clamp(value, min, max));
}

} // namespace

// The maximum is raised to the minimum if it is lower, since std::clamp needs them in order: a
// stored 5..3 becomes 5..5. The text is built from both, so they must stay declared before it.
SpinEditComponent::SpinEditComponent(const SpinEditValues& stored)
    : min_(stored.minValue), max_(std::max(stored.maxValue, stored.minValue)),
      text_(textOf(stored.value, min_, max_)) {}

SpinEditComponent::~SpinEditComponent() {
    QObject::disconnect(changed_);
    QObject::disconnect(clicked_);
}

void SpinEditComponent::attach(SpinEditWidget* spin) {
    if (attached_ || !spin)
        return;
    attached_ = true;
    spin_ = spin;
    // Range and text go in before the signals are connected, so the handover itself raises no
    // OnChange.
    spin->setMinValue(min_);
    spin->setMaxValue(max_);
    // The text as it stands: what the user typed, beyond the range or spelling no number, too.
    spin->setText(QString::fromStdString(text_));
    changed_ =
        QObject::connect(spin, &SpinEditWidget::OnChange, spin, [this] { raiseEvent(OnChange, this); });
    clicked_ = QObject::connect(spin, &SpinEditWidget::OnClick, spin, [this] { raiseEvent(OnClick, this); });
}

int SpinEditComponent::MinValue() const {
    if (!attached_)
        return min_;
    return spin_ ? spin_->MinValue() : 0;
}

int SpinEditComponent::MaxValue() const {
    if (!attached_)
        return max_;
    return spin_ ? spin_->MaxValue() : 0;
}

int SpinEditComponent::Value() const {
    if (!attached_)
        return spinedit::valueOf(text_, min_, max_);
    // After attach() the kept text is no longer consulted, even if the widget is destroyed; the
    // value is then 0.
    return spin_ ? spin_->Value() : 0;
}

void SpinEditComponent::setValue(int value) {
    if (attached_) {
        if (spin_)
            spin_->setValue(value);
        return;
    }
    std::string text = textOf(value, min_, max_);
    // The held text is compared, not the argument: with 0..99 and "99", setting 150 gives "99"
    // again and raises nothing.
    if (text == text_)
        return;
    // Stored before the event, so that a handler calling Value() reads the new number.
    text_ = std::move(text);
    raiseEvent(OnChange, this);
}

} // namespace platform::qt
