// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/ReadOnlyEditAccessible.h"

#include "platform/qt/widgets/ReadOnlyEdit.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace platform::qt {
namespace {

/// The pieces of a one-line text for a boundary type, as [start, end) pairs that cover it.
std::vector<std::pair<int, int>> segments(const QString& text, QAccessible::TextBoundaryType boundaryType) {
    // Offsets count UTF-16 units, as QString does, so a piece can be longer than what a reader
    // sees as one character.
    const int length = static_cast<int>(text.size());
    std::vector<std::pair<int, int>> pieces;
    if (length == 0)
        return pieces;
    QTextBoundaryFinder::BoundaryType finderType;
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        // A letter with a combining mark, or a surrogate pair, stays whole: "e" followed by U+0301
        // is the one piece [0, 2).
        finderType = QTextBoundaryFinder::Grapheme;
        break;
    case QAccessible::WordBoundary:
        finderType = QTextBoundaryFinder::Word;
        break;
    default:
        // Sentences, lines and paragraphs: a one-line field holds one of each.
        pieces.emplace_back(0, length);
        return pieces;
    }
    // Word boundaries fall on both sides of a space, so "ab cd" gives [0, 2), [2, 3) and [3, 5),
    // the space being a piece of its own.
    QTextBoundaryFinder finder(finderType, text);
    int start = 0;
    // Every step moves forward or ends (-1), so this stops after at most length steps.
    for (qsizetype next = finder.toNextBoundary(); next > start && next <= length;
         next = finder.toNextBoundary()) {
        pieces.emplace_back(start, static_cast<int>(next));
        start = static_cast<int>(next);
    }
    // If the finder ends early, the remainder becomes the last piece, which keeps the pairs
    // covering the text to its end.
    if (start < length)
        pieces.emplace_back(start, length);
    return pieces;
}

// The answer for "no such piece": an empty string and an empty range at the offset asked for.
// textBeforeOffset relies on that offset being written back.
QString none(int offset, int* startOffset, int* endOffset) {
    *startOffset = *endOffset = offset;
    return QString();
}

// Qt offers objects of other classes here too; null leaves them to the other factories and to Qt's
// own interfaces.
QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* edit = qobject_cast<ReadOnlyEdit*>(object))
        return new ReadOnlyEditAccessible(edit);
    return nullptr;
}

} // namespace

ReadOnlyEditAccessible::ReadOnlyEditAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

QLineEdit* ReadOnlyEditAccessible::edit() const {
    // The cast holds because the constructor accepts nothing but a QLineEdit.
    return static_cast<QLineEdit*>(widget());
}

void* ReadOnlyEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Qt finds the text methods through this call alone. The cast to the second base shifts the
    // pointer, and since the result is a void pointer, a bare this would give the wrong address.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State ReadOnlyEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // The role given to the base class is EditableText, so these two flags are what tell a reader
    // that the field can't be typed in. They follow the widget and are always opposites.
    state.readOnly = edit()->isReadOnly();
    state.editable = !edit()->isReadOnly();
    state.selectableText = true;
    return state;
}

QString ReadOnlyEditAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value)
        return edit()->text();
    return QAccessibleWidget::text(kind);
}

void ReadOnlyEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, so index 0 is the only valid one; otherwise the range
    // stays 0, 0.
    if (selectionIndex != 0 || !edit()->hasSelectedText())
        return;
    *startOffset = edit()->selectionStart();
    *endOffset = edit()->selectionEnd();
}

int ReadOnlyEditAccessible::selectionCount() const {
    return edit()->hasSelectedText() ? 1 : 0;
}

void ReadOnlyEditAccessible::addSelection(int startOffset, int endOffset) {
    // With room for a single selection, adding one replaces the one before it.
    setSelection(0, startOffset, endOffset);
}

void ReadOnlyEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        edit()->deselect();
}

void ReadOnlyEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    const int length = characterCount();
    // Offsets outside the text are pulled to its ends: for "2:41", -1 and 9 become 0 and 4.
    startOffset = std::clamp(startOffset, 0, length);
    endOffset = std::clamp(endOffset, 0, length);
    // QLineEdit takes a start and a length. An end before the start gives a negative length, which
    // selects backwards: 3 and 1 become start 3, length -2, with the caret left at 1.
    edit()->setSelection(startOffset, endOffset - startOffset);
}

int ReadOnlyEditAccessible::cursorPosition() const {
    return edit()->cursorPosition();
}

void ReadOnlyEditAccessible::setCursorPosition(int position) {
    edit()->setCursorPosition(position);
}

QString ReadOnlyEditAccessible::text(int startOffset, int endOffset) const {
    const int length = characterCount();
    // A negative or too large end means the end of the text: for "2:41", 1 and -1 give ":41". The
    // end is settled first because it is the upper bound for the start, so the length below can't
    // be negative.
    if (endOffset < 0 || endOffset > length)
        endOffset = length;
    startOffset = std::clamp(startOffset, 0, endOffset);
    return edit()->text().mid(startOffset, endOffset - startOffset);
}

QString ReadOnlyEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    const QString all = edit()->text();
    if (boundaryType == QAccessible::NoBoundary) {
        *startOffset = 0;
        *endOffset = static_cast<int>(all.size());
        return all;
    }
    // In "ab cd" the word at offset 3 is [3, 5), and so is the word at offset 5, the caret's place
    // after the last letter. An empty text has no pieces and falls through to none.
    for (const auto& [start, end] : segments(all, boundaryType)) {
        // The caret past the end is in the last word and on the line, but on no character.
        const bool pastEnd = offset == end && end == all.size() && boundaryType != QAccessible::CharBoundary;
        if ((offset >= start && offset < end) || pastEnd) {
            *startOffset = start;
            *endOffset = end;
            return all.mid(start, end - start);
        }
    }
    return none(offset, startOffset, endOffset);
}

QString ReadOnlyEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                 int* startOffset, int* endOffset) const {
    const QString all = edit()->text();
    int at = 0;
    int ignored = 0;
    // Only the start of the piece at the offset matters here. Where there is no such piece, as for
    // a character at the very end, the offset itself comes back, so the last character still
    // counts as the one before it.
    textAtOffset(offset, boundaryType, &at, &ignored);
    std::pair<int, int> found{-1, -1};
    // The last piece that ends at or before that start wins. In "ab cd" the word at offset 4
    // starts at 3, so the piece before it is the space [2, 3).
    for (const auto& piece : segments(all, boundaryType))
        if (piece.second <= at && piece.second > piece.first)
            found = piece;
    if (found.first < 0 || boundaryType == QAccessible::NoBoundary)
        return none(offset, startOffset, endOffset);
    *startOffset = found.first;
    *endOffset = found.second;
    return all.mid(found.first, found.second - found.first);
}

QString ReadOnlyEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                int* startOffset, int* endOffset) const {
    const QString all = edit()->text();
    int ignored = 0;
    int at = 0;
    // The end of the piece at the offset is where the search begins. An empty answer means that
    // the offset is on no piece, so nothing can follow it.
    if (textAtOffset(offset, boundaryType, &ignored, &at).isEmpty() ||
        boundaryType == QAccessible::NoBoundary)
        return none(offset, startOffset, endOffset);
    // In "ab cd" the word at offset 0 ends at 2, so the space [2, 3) comes next; from offset 4 the
    // end is 5 and no piece is left.
    for (const auto& [start, end] : segments(all, boundaryType))
        if (start >= at) {
            *startOffset = start;
            *endOffset = end;
            return all.mid(start, end - start);
        }
    return none(offset, startOffset, endOffset);
}

int ReadOnlyEditAccessible::characterCount() const {
    return static_cast<int>(edit()->text().size());
}

QRect ReadOnlyEditAccessible::characterRect(int offset) const {
    const QString all = edit()->text();
    // The caret's place after the last character holds no character, so it has no rectangle
    // either.
    if (offset < 0 || offset >= all.size())
        return QRect();
    // The text sits at the left of the contents, past the frame's and the text's margins, and
    // is short enough never to scroll.
    const QFontMetrics metrics(edit()->font());
    const QRect contents = edit()->contentsRect().marginsRemoved(edit()->textMargins());
    constexpr int kTextIndent = 2; // QLineEdit's own horizontal margin
    // The width of the text before the offset gives the left edge: for offset 2 of "2:41", that of
    // "2:".
    const int x = contents.left() + kTextIndent + metrics.horizontalAdvance(all.left(offset));
    // The line is centred vertically: in contents 24 high, a font 16 high starts 4 below the top.
    const int y = contents.top() + (contents.height() - metrics.height()) / 2;
    const QRect local(x, y, metrics.horizontalAdvance(all.mid(offset, 1)), metrics.height());
    // Accessibility clients work in screen coordinates, hence the mapping here and its reverse in
    // offsetAtPoint.
    return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
}

int ReadOnlyEditAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = edit()->mapFromGlobal(point);
    if (!edit()->rect().contains(local))
        return -1;
    // This is the caret position nearest to the point, so right of the text it is the text's
    // length.
    return edit()->cursorPositionAt(local);
}

void ReadOnlyEditAccessible::scrollToSubstring(int, int) {
    // The whole text is always in view.
}

QString ReadOnlyEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // No attributes, over the whole text: one run.
    const int length = characterCount();
    // The offset equal to the length is accepted, so a caret at the end of "2:41" still gets the
    // run 0 to 4.
    if (offset < 0 || offset > length)
        return none(offset, startOffset, endOffset);
    *startOffset = 0;
    *endOffset = length;
    return QString();
}

void installReadOnlyEditAccessible() {
    // The initialiser of a local static runs on the first call only, so each further field built
    // leaves the registration as it is.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace platform::qt
