// SPDX-License-Identifier: MIT
#include "platform/TSpinEdit.h"

#include <QLineEdit>

#include <algorithm>

// Keeps the value only as text: Value() parses it on demand, and stepping goes through setValue(),
// which writes it back, so the one textChanged connection reports every change.
TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { Q_EMIT OnChange(this); });
    lineEdit()->setText(QStringLiteral("0"));
}

void TSpinEdit::setMinValue(int value) { min_ = value; }
void TSpinEdit::setMaxValue(int value) { max_ = value; }

int TSpinEdit::Value() const {
    bool ok = false;
    const int parsed = text().trimmed().toInt(&ok);
    return ok ? std::clamp(parsed, min_, max_) : min_;
}

void TSpinEdit::setValue(int value) { lineEdit()->setText(QString::number(std::clamp(value, min_, max_))); }

void TSpinEdit::stepBy(int steps) { setValue(Value() + steps); }

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
    StepEnabled enabled = StepNone;
    // Compares the clamped value: with 0..100, "150" reads as 100 and only stepping down is
    // enabled.
    if (Value() > min_)
        enabled |= StepDownEnabled;
    if (Value() < max_)
        enabled |= StepUpEnabled;
    return enabled;
}

// Accepts any text, so a half-typed "-" is not blocked; Value() reads it as min_.
QValidator::State TSpinEdit::validate(QString&, int&) const { return QValidator::Acceptable; }

void TSpinEdit::fixup(QString&) const {}
