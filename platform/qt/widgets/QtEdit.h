// SPDX-License-Identifier: MIT
#pragma once
// A single-line edit for the clock's logic, over a Qt line edit.

#include "platform/components/TEdit.h"

#include <QLineEdit>
#include <QPointer>

namespace platform::qt {

class QtEdit final : public TEdit {
public:
    explicit QtEdit(QLineEdit* edit);

    std::string Text() const override;
    void setText(const std::string& text) override;
    TColor Color() const override;
    void setColor(TColor color) override;

    QLineEdit* widget() const { return edit_; }

private:
    QPointer<QLineEdit> edit_;
};

} // namespace platform::qt
