// SPDX-License-Identifier: MIT
#pragma once
// A push button for the clock's logic, over a Qt button.

#include "platform/components/TButton.h"

#include <QAbstractButton>
#include <QMetaObject>
#include <QPointer>

namespace platform::qt {

class QtButton final : public TButton {
public:
    explicit QtButton(QAbstractButton* button);
    ~QtButton() override;

    bool Enabled() const override;
    void setEnabled(bool enabled) override;
    std::string Hint() const override;
    /// The hint is the button's tooltip, which is also its accessible description.
    void setHint(const std::string& hint) override;

    QAbstractButton* widget() const { return button_; }

private:
    QPointer<QAbstractButton> button_;
    QMetaObject::Connection clicked_;
};

} // namespace platform::qt
