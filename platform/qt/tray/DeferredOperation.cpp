// SPDX-License-Identifier: MIT
#include "platform/qt/tray/DeferredOperation.h"

#include <utility>

namespace platform {

DeferredOperation::DeferredOperation(QObject* parent) : QObject(parent) {}

void DeferredOperation::request(Operation operation) {
    pending_ = std::move(operation);
    // Each request queues its own call; only the latest one finds its generation current, so
    // the operation runs after everything queued before the request that replaced it.
    const quint64 generation = ++generation_;
    QMetaObject::invokeMethod(
        this, [this, generation] { run(generation); }, Qt::QueuedConnection);
}

void DeferredOperation::cancel() {
    pending_ = nullptr;
    ++generation_;
}

void DeferredOperation::run(quint64 generation) {
    if (generation != generation_ || !pending_)
        return;
    // Taken out first: the operation may request the next one (a restore asks to show again).
    Operation operation = std::exchange(pending_, nullptr);
    try {
        operation();
    } catch (...) {
        // A failed hide or show leaves the window as it is; there is no one to tell.
    }
}

} // namespace platform
