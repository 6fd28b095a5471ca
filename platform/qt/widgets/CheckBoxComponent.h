// SPDX-License-Identifier: MIT
#pragma once
// A check box for the clock's logic, over a Qt check box that may be built only later.

#include "platform/components/TCheckBox.h"
#include "platform/qt/widgets/StoredValues.h"

#include <QCheckBox>
#include <QMetaObject>
#include <QPointer>

namespace platform::qt {

/// Until attach() the box keeps its state itself and raises OnClick
/// for each change of it, as the widget does; from then on the widget holds it.
class CheckBoxComponent final : public TCheckBox {
public:
    explicit CheckBoxComponent(const CheckBoxValues& stored);
    ~CheckBoxComponent() override;

    /// Hands the state over to `box` and takes its changes from now on. Once only.
    void attach(QCheckBox* box);

    bool Checked() const override;
    void setChecked(bool checked) override;

    QCheckBox* widget() const { return box_; }

private:
    bool attached_ = false;
    QPointer<QCheckBox> box_;
    QMetaObject::Connection toggled_;
    bool checked_;
};

} // namespace platform::qt
