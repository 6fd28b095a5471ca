// SPDX-License-Identifier: MIT
#pragma once
// A spin edit for the clock's logic, over the Qt spin edit widget.

#include "platform/components/TSpinEdit.h"
#include "platform/qt/widgets/SpinEditWidget.h"

#include <QMetaObject>
#include <QPointer>

namespace platform::qt {

class QtSpinEdit final : public TSpinEdit {
public:
    explicit QtSpinEdit(SpinEditWidget* spin);
    ~QtSpinEdit() override;

    int MinValue() const override;
    int MaxValue() const override;
    int Value() const override;
    void setValue(int value) override;

    SpinEditWidget* widget() const { return spin_; }

private:
    QPointer<SpinEditWidget> spin_;
    QMetaObject::Connection changed_;
    QMetaObject::Connection clicked_;
};

} // namespace platform::qt
