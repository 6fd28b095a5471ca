// SPDX-License-Identifier: MIT
#pragma once
// A whole-number spin edit whose value is read from its text and that reports every text change.

#include <QAbstractSpinBox>
#include <QString>

/// The spin edit for Qt, with the shared value rules (platform/shared/SpinEditRules.h).
/// The text is the state: `Value()` is the whole number it spells (an optional sign and ASCII
/// digits), held within MinValue..MaxValue, and MinValue when it spells none ("", "-", "+").
///
/// Typing: only a sign and digits get in; any other character (typed or pasted) is refused,
/// so the text never holds letters. A number beyond the range may stand in the text while the
/// user types, and `Value()` already reads it at the nearer end; when the focus moves to another
/// control, such a number is rewritten as that end (not for the text's context menu or a switch
/// to another window). A text that spells no number is left as it is. Enter changes nothing.
///
/// Notifications: `OnChange` once for every change of the text, whatever made it (typing,
/// pasting, undo, the arrows, Up/Down/PageUp/PageDown, the wheel, the correction on focus-out,
/// setValue), never when the text stays the same. `OnClick` for a left click (press and release)
/// in the text part only; a double click counts once. The arrows, Up/Down, PageUp/PageDown and
/// the wheel step by 1 (also with Ctrl held), stop at the ends without a notification there and
/// never wrap. At an end the arrow is drawn disabled.
namespace platform::qt {

class SpinEditWidget : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    // Qt's accessibility bridge reads any spin box through these lower-case names.
    Q_PROPERTY(int value READ Value WRITE setValue DESIGNABLE false)
    Q_PROPERTY(int minimum READ MinValue DESIGNABLE false)
    Q_PROPERTY(int maximum READ MaxValue DESIGNABLE false)
    Q_PROPERTY(int stepSize READ Increment CONSTANT DESIGNABLE false)
public:
    explicit SpinEditWidget(QWidget* parent = nullptr);

    int MinValue() const { return min_; }
    /// Also raises MaxValue to `value` if it was lower. The text is left as it is.
    void setMinValue(int value);
    int MaxValue() const { return max_; }
    /// Also lowers MinValue to `value` if it was higher. The text is left as it is.
    void setMaxValue(int value);
    int Increment() const { return 1; }

    int Value() const;
    /// Writes `value`, held within the range, as the text.
    void setValue(int value);
    /// Writes `text` as it stands (a text the control held before); notifies like any change.
    void setText(const QString& text);

    void stepBy(int steps) override;
    QSize sizeHint() const override;
    void initStyleOption(QStyleOptionSpinBox* option) const override;

Q_SIGNALS:
    void OnChange(QObject* sender);
    void OnClick(QObject* sender);

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onEditTextChanged(const QString& text);
    void rangeChanged();

    int min_ = 0;
    int max_ = 99;
    QString notifiedText_;
    int notifiedValue_ = 0;
    bool pressInText_ = false;
};

} // namespace platform::qt
