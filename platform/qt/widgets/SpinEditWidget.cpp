// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/SpinEditWidget.h"

#include "platform/shared/SpinEditRules.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <optional>

namespace platform::qt {
namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

} // namespace

SpinEditWidget::SpinEditWidget(QWidget* parent) : QAbstractSpinBox(parent) {
    setWrapping(false);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    lineEdit()->setText(QString::number(min_));
    notifiedText_ = lineEdit()->text();
    notifiedValue_ = Value();
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEditWidget::onEditTextChanged);
}

void SpinEditWidget::setMinValue(int value) {
    min_ = value;
    max_ = std::max(max_, value);
    rangeChanged();
}

void SpinEditWidget::setMaxValue(int value) {
    max_ = value;
    min_ = std::min(min_, value);
    rangeChanged();
}

void SpinEditWidget::rangeChanged() {
    notifiedValue_ = Value();
    updateGeometry();
    update();
}

int SpinEditWidget::Value() const {
    return spinedit::valueOf(utf8(lineEdit()->text()), min_, max_);
}

void SpinEditWidget::setValue(int value) {
    const QString text = QString::number(std::clamp(value, min_, max_));
    if (text != lineEdit()->text())
        lineEdit()->setText(text);
}

void SpinEditWidget::setText(const QString& text) {
    if (text != lineEdit()->text())
        lineEdit()->setText(text);
}

void SpinEditWidget::stepBy(int steps) {
    // Qt asks for ten at a time with Ctrl held or for PageUp/PageDown; this control steps by one.
    if (steps == 0 || isReadOnly())
        return;
    const int target = spinedit::stepped(Value(), steps, min_, max_);
    if (target == Value())
        return;
    setValue(target);
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this))
        selectAll();
}

QAbstractSpinBox::StepEnabled SpinEditWidget::stepEnabled() const {
    if (isReadOnly())
        return StepNone;
    const int value = Value();
    StepEnabled enabled = StepNone;
    if (value > min_)
        enabled |= StepDownEnabled;
    if (value < max_)
        enabled |= StepUpEnabled;
    return enabled;
}

void SpinEditWidget::initStyleOption(QStyleOptionSpinBox* option) const {
    QAbstractSpinBox::initStyleOption(option);
    // Not every style greys an arrow at the end of the range by itself.
    if (option)
        option->stepEnabled = stepEnabled();
}

QSize SpinEditWidget::sizeHint() const {
    // The base class sizes from its own (here unused) value type; room for our widest number.
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = std::max(metrics.horizontalAdvance(QString::number(min_)),
                                   metrics.horizontalAdvance(QString::number(max_))) +
                          metrics.horizontalAdvance(u' ') + 2;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option,
                                     QSize(textWidth, lineEdit()->sizeHint().height()), this);
}

QValidator::State SpinEditWidget::validate(QString& input, int&) const {
    // "", "-" and numbers beyond the range are steps on the way to a number, so they may be typed.
    const std::string text = utf8(input);
    if (!spinedit::hasNumberShape(text))
        return QValidator::Invalid;
    return spinedit::withinRange(text, min_, max_) ? QValidator::Acceptable : QValidator::Intermediate;
}

void SpinEditWidget::focusOutEvent(QFocusEvent* event) {
    // Only a move to another control of ours ends the typing. The text's context menu or a switch
    // to another window leaves the focus here to come back to (this also keeps a window being torn
    // down from notifying its half-destroyed handlers).
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
        if (const std::optional<std::string> corrected =
                spinedit::correctedOnLeave(utf8(lineEdit()->text()), min_, max_))
            lineEdit()->setText(QString::fromStdString(*corrected));
    }
    QAbstractSpinBox::focusOutEvent(event);
}

bool SpinEditWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != lineEdit())
        return QAbstractSpinBox::eventFilter(watched, event);
    switch (event->type()) {
    // The second press of a double click comes as MouseButtonDblClick, so a double click is one click.
    case QEvent::MouseButtonPress:
        pressInText_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const bool click = pressInText_ && lineEdit()->rect().contains(mouse->position().toPoint());
            pressInText_ = false;
            if (click)
                Q_EMIT OnClick(this);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void SpinEditWidget::onEditTextChanged(const QString& text) {
    // The arrows' enabled look follows the value.
    update();
    // QLineEdit also reports a selected text replaced by the same text, e.g. "5" typed over "5".
    if (text == notifiedText_)
        return;
    notifiedText_ = text;
    const int value = Value();
    if (value != notifiedValue_) {
        notifiedValue_ = value;
        QAccessibleValueChangeEvent accessibleEvent(this, value);
        QAccessible::updateAccessibility(&accessibleEvent);
    }
    Q_EMIT OnChange(this);
}

} // namespace platform::qt
