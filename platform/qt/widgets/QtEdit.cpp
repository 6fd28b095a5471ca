// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/QtEdit.h"

#include "platform/qt/widgets/colors.h"

namespace platform::qt {

QtEdit::QtEdit(QLineEdit* edit) : edit_(edit) {}

std::string QtEdit::Text() const {
    return edit_ ? edit_->text().toStdString() : std::string();
}

void QtEdit::setText(const std::string& text) {
    if (edit_)
        edit_->setText(QString::fromStdString(text));
}

TColor QtEdit::Color() const {
    // The colour is not stored but read back from the widget's background, so a background other
    // than the window one, or a destroyed edit, reads as clMenu.
    return edit_ && platform::hasWindowBackground(edit_) ? clWindow : clMenu;
}

void QtEdit::setColor(TColor color) {
    if (!edit_)
        return;
    // Any colour but clWindow paints the menu background.
    if (color == clWindow)
        platform::paintWindowBackground(edit_);
    else
        platform::paintMenuBackground(edit_);
}

} // namespace platform::qt
