// SPDX-License-Identifier: MIT
#include "platform/qt/widgets/ReadOnlyEdit.h"

#include "platform/qt/widgets/ReadOnlyEditAccessible.h"

#include <QFocusEvent>

namespace platform::qt {

ReadOnlyEdit::ReadOnlyEdit(QWidget* parent) : QLineEdit(parent) {
    // Before anything that may tell the accessibility bridge of this field: Qt keeps the first
    // interface it builds for an object.
    installReadOnlyEditAccessible();
    setReadOnly(true);
}

void ReadOnlyEdit::focusInEvent(QFocusEvent* event) {
    // The reasons for which QLineEdit selects all; passed on as another reason, the focus-in
    // does everything else it does (the caret, the completer, the repaint).
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        QFocusEvent plain(event->type(), Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
        return;
    }
    QLineEdit::focusInEvent(event);
}

} // namespace platform::qt
