// SPDX-License-Identifier: MIT
#pragma once
// A check box for the clock's logic, over a Qt check box.

#include "platform/components/TCheckBox.h"

#include <QCheckBox>
#include <QMetaObject>
#include <QPointer>

namespace platform::qt {

class QtCheckBox final : public TCheckBox {
public:
    explicit QtCheckBox(QCheckBox* box);
    ~QtCheckBox() override;

    bool Checked() const override;
    void setChecked(bool checked) override;

    QCheckBox* widget() const { return box_; }

private:
    QPointer<QCheckBox> box_;
    QMetaObject::Connection toggled_;
};

} // namespace platform::qt
