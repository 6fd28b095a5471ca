// SPDX-License-Identifier: MIT
#pragma once
// A single-line edit for the clock's logic, over a Qt line edit that may be built only later.

#include "platform/components/TEdit.h"
#include "platform/qt/widgets/StoredValues.h"

#include <QLineEdit>
#include <QPointer>
#include <string>

namespace platform::qt {

/// Until attach() the edit keeps its text and colour itself; from then
/// on the widget holds them.
class EditComponent final : public TEdit {
public:
    EditComponent(const EditValues& stored, TColor color);

    /// Hands the text and colour over to `edit`. Once only.
    void attach(QLineEdit* edit);

    std::string Text() const override;
    void setText(const std::string& text) override;
    TColor Color() const override;
    void setColor(TColor color) override;

    QLineEdit* widget() const { return edit_; }

private:
    bool attached_ = false;
    QPointer<QLineEdit> edit_;
    std::string text_;
    TColor color_;
};

} // namespace platform::qt
