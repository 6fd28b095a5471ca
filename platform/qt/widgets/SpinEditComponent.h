// SPDX-License-Identifier: MIT
#pragma once
// A spin edit for the clock's logic, over the Qt spin edit widget that may be built only later.

#include "platform/components/TSpinEdit.h"
#include "platform/qt/widgets/SpinEditWidget.h"
#include "platform/qt/widgets/StoredValues.h"

#include <QMetaObject>
#include <QPointer>
#include <string>

namespace platform::qt {

/// Until attach() the spin edit keeps its range and text itself, by
/// the widget's rules, and raises OnChange for every change of the text (no click can come);
/// from then on the widget holds them.
class SpinEditComponent final : public TSpinEdit {
public:
    explicit SpinEditComponent(const SpinEditValues& stored);
    ~SpinEditComponent() override;

    /// Hands the range and the text over to `spin` and takes its notifications from now on. Once
    /// only.
    void attach(SpinEditWidget* spin);

    int MinValue() const override;
    int MaxValue() const override;
    int Value() const override;
    void setValue(int value) override;

    SpinEditWidget* widget() const { return spin_; }

private:
    bool attached_ = false;
    QPointer<SpinEditWidget> spin_;
    QMetaObject::Connection changed_;
    QMetaObject::Connection clicked_;
    int min_;
    int max_;
    std::string text_;
};

} // namespace platform::qt
