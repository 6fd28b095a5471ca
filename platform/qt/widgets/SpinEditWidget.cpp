// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/SpinEditWidget.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <optional>

namespace {

bool isSign(QChar c) {
    return c == u'-' || c == u'+';
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

/// An optional sign followed by ASCII digits only (possibly none yet).
bool hasNumberShape(QStringView text) {
    const qsizetype start = !text.isEmpty() && isSign(text.front()) ? 1 : 0;
    return std::all_of(text.begin() + start, text.end(), isDigit);
}

/// The whole number `text` spells, if it spells one. A digit string too long for an int still
/// reads as a number beyond any range (saturated), never as "no number".
std::optional<long long> spelledNumber(QStringView text) {
    if (!hasNumberShape(text))
        return std::nullopt;
    const bool hasSign = !text.isEmpty() && isSign(text.front());
    const QStringView digits = hasSign ? text.sliced(1) : text;
    if (digits.isEmpty())
        return std::nullopt;
    constexpr long long saturation = 1LL << 40;
    long long number = 0;
    for (const QChar c : digits)
        number = std::min(saturation, number * 10 + (c.unicode() - u'0'));
    return text.front() == u'-' ? -number : number;
}

} // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setWrapping(false);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    lineEdit()->setText(QString::number(min_));
    notifiedText_ = lineEdit()->text();
    notifiedValue_ = Value();
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::onEditTextChanged);
}

void TSpinEdit::setMinValue(int value) {
    min_ = value;
    max_ = std::max(max_, value);
    rangeChanged();
}

void TSpinEdit::setMaxValue(int value) {
    max_ = value;
    min_ = std::min(min_, value);
    rangeChanged();
}

void TSpinEdit::rangeChanged() {
    notifiedValue_ = Value();
    updateGeometry();
    update();
}

int TSpinEdit::bounded(long long number) const {
    return static_cast<int>(std::clamp<long long>(number, min_, max_));
}

int TSpinEdit::Value() const {
    const std::optional<long long> number = spelledNumber(lineEdit()->text());
    return number ? bounded(*number) : min_;
}

void TSpinEdit::setValue(int value) {
    const QString text = QString::number(bounded(value));
    if (text != lineEdit()->text())
        lineEdit()->setText(text);
}

void TSpinEdit::stepBy(int steps) {
    // Qt asks for ten at a time with Ctrl held or for PageUp/PageDown; this control steps by one.
    if (steps == 0 || isReadOnly())
        return;
    const int target = bounded(static_cast<long long>(Value()) + (steps > 0 ? 1 : -1));
    if (target == Value())
        return;
    setValue(target);
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this))
        selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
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

void TSpinEdit::initStyleOption(QStyleOptionSpinBox* option) const {
    QAbstractSpinBox::initStyleOption(option);
    // Not every style greys an arrow at the end of the range by itself.
    if (option)
        option->stepEnabled = stepEnabled();
}

QSize TSpinEdit::sizeHint() const {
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

QValidator::State TSpinEdit::validate(QString& input, int&) const {
    // "", "-" and numbers beyond the range are steps on the way to a number, so they may be typed.
    if (!hasNumberShape(input))
        return QValidator::Invalid;
    const std::optional<long long> number = spelledNumber(input);
    return number && *number >= min_ && *number <= max_ ? QValidator::Acceptable : QValidator::Intermediate;
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
    // Only a move to another control of ours ends the typing. The text's context menu or a switch
    // to another window leaves the focus here to come back to (this also keeps a window being torn
    // down from notifying its half-destroyed handlers).
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
        const std::optional<long long> number = spelledNumber(lineEdit()->text());
        if (number && (*number < min_ || *number > max_))
            lineEdit()->setText(QString::number(bounded(*number)));
    }
    QAbstractSpinBox::focusOutEvent(event);
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event) {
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

void TSpinEdit::onEditTextChanged(const QString& text) {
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
