// SPDX-License-Identifier: MIT
#include "platform/qt/app/PostToEventLoop.h"

#include <QPointer>
#include <utility>

namespace platform::qt {

// Holds the context through a QPointer, so a call posted after its destruction does nothing and
// never touches a dangling pointer.
DeferredOperation::Post postToEventLoop(QObject* context) {
    return [guard = QPointer<QObject>(context)](std::function<void()> call) {
        if (guard)
            QMetaObject::invokeMethod(guard.data(), std::move(call), Qt::QueuedConnection);
    };
}

} // namespace platform::qt
