// SPDX-License-Identifier: MIT
#pragma once
// What assistive technologies read of a ReadOnlyEdit: its name, role, state and text.

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace platform::qt {

/// The accessible text of a read-only single-line edit. Qt's own interface for a line edit
/// answers two questions in ways that hurt a screen reader: each character is its own run of
/// text attributes (an empty one, offset to offset), from which Orca puts the line together
/// less its last character ("2:4" for "2:41"), and the word at the end of the text is never
/// found (the lookup loops for ever and the program stops answering anything). Here the text is
/// one run, and the words, sentences and lines are looked up within the one line, always ending.
/// Nothing is offered for editing: the field is read-only.
class ReadOnlyEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadOnlyEditAccessible(QLineEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QLineEdit* edit() const;
};

/// Makes Qt build a ReadOnlyEditAccessible for every ReadOnlyEdit; once per process is enough,
/// later calls do nothing.
void installReadOnlyEditAccessible();

} // namespace platform::qt
