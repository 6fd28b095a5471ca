// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/EditComponent.h"

#include "platform/qt/widgets/Colors.h"
#include "platform/qt/widgets/WidgetText.h"

namespace platform::qt {
namespace {

// Keeps an edit's text and a two-valued colour, in fields until attach() and in the Qt line edit
// afterwards. The colour then exists just as the palette's Base role: paint() writes it and
// Color() works it out by comparison.
void paint(QLineEdit* edit, TColor color) {
    if (color == clWindow)
        platform::qt::paintWindowBackground(edit);
    else
        platform::qt::paintMenuBackground(edit);
}

} // namespace

EditComponent::EditComponent(const EditValues& stored, TColor color)
    : text_(asWidgetText(std::string(stored.text))), color_(color) {}

void EditComponent::attach(QLineEdit* edit) {
    // A null edit leaves the component unattached, so a later call can still succeed.
    if (attached_ || !edit)
        return;
    attached_ = true;
    edit_ = edit;
    edit->setText(QString::fromStdString(text_));
    paint(edit, color_);
}

std::string EditComponent::Text() const {
    if (!attached_)
        return text_;
    return edit_ ? edit_->text().toStdString() : std::string();
}

void EditComponent::setText(const std::string& text) {
    if (!attached_)
        text_ = asWidgetText(text);
    else if (edit_)
        edit_->setText(QString::fromStdString(text));
}

TColor EditComponent::Color() const {
    if (!attached_)
        return color_;
    // A destroyed edit reads as clMenu, because the null pointer ends the test first.
    return edit_ && platform::qt::hasWindowBackground(edit_) ? clWindow : clMenu;
}

void EditComponent::setColor(TColor color) {
    // Anything but clWindow is stored as clMenu, the same split paint() makes.
    if (!attached_)
        color_ = color == clWindow ? clWindow : clMenu;
    else if (edit_)
        paint(edit_, color);
}

} // namespace platform::qt
