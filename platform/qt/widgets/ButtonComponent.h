// SPDX-License-Identifier: MIT
#pragma once
// A push button for the clock's logic, over a Qt button that may be built only later.

#include "platform/components/TButton.h"
#include "platform/qt/widgets/StoredValues.h"

#include <QAbstractButton>
#include <QMetaObject>
#include <QPointer>
#include <string>

namespace platform::qt {

/// Until attach() the button keeps its state itself, exactly as the
/// widget would (no click can come); from then on the widget holds it.
class ButtonComponent final : public TButton {
public:
    explicit ButtonComponent(const ButtonValues& stored);
    ~ButtonComponent() override;

    /// Hands the state over to `button` and takes its clicks from now on. Once only.
    void attach(QAbstractButton* button);

    bool Enabled() const override;
    void setEnabled(bool enabled) override;
    std::string Hint() const override;
    /// The hint is the button's tooltip, which is also its accessible description.
    void setHint(const std::string& hint) override;

    QAbstractButton* widget() const { return button_; }

private:
    bool attached_ = false;
    QPointer<QAbstractButton> button_;
    QMetaObject::Connection clicked_;
    bool enabled_;
    std::string hint_;
};

} // namespace platform::qt
