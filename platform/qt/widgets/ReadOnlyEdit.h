// SPDX-License-Identifier: MIT
#pragma once
// A read-only single-line edit, as a screen reader should hear it.

#include <QLineEdit>

/// QLineEdit selects all of its text when Tab brings the focus in and drops the selection when
/// the focus leaves, both inside its focus events, so the accessibility events of that selection
/// and of the caret reach a screen reader before the event of the focus itself, which Qt sends
/// after the focus-in: Orca then announces a selection in a field it has not been told about
/// ("Текст не выделен."), and nothing more for the focus. This field takes the focus with its
/// selection and caret as they are, so the focus event is the only one and the reader says the
/// field's name, role, read-only state and text once; with nothing selected, leaving it changes
/// no selection either.
/// Its accessible interface is ReadOnlyEditAccessible.
namespace platform::qt {

class ReadOnlyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ReadOnlyEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace platform::qt
