// SPDX-License-Identifier: MIT
#pragma once
// A whole-number spin edit whose value is read from its text and that reports every text change.

#include <QAbstractSpinBox>

/// Notifications: `OnChange` on every change of the text (typing, pasting, arrow buttons,
/// Up/Down keys, the correction on focus-out, setValue); `OnClick` for a mouse click in the text
/// part only. The arrows and keys step by 1 and stop at the ends without a notification there.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(int Value READ Value WRITE setValue)
public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    int MinValue() const { return min_; }
    void setMinValue(int value);
    int MaxValue() const { return max_; }
    void setMaxValue(int value);

    /// The number the text spells, held within MinValue..MaxValue; MinValue when it spells none.
    int Value() const;
    /// Writes `value` (clamped) as the text; notifies OnChange if the text changes.
    void setValue(int value);

    void stepBy(int steps) override;

Q_SIGNALS:
    void OnChange(QObject* sender);
    void OnClick(QObject* sender);

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    int min_ = 0;
    int max_ = 100;
};
