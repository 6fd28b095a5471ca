// SPDX-License-Identifier: MIT
#pragma once
// One pending operation, carried out by the event loop after the current handler has returned.

#include <QObject>
#include <functional>

namespace platform {

/// Holds at most one operation. request() replaces whatever is still pending; the event loop
/// runs the latest request once, after the events queued before it. An exception thrown by the
/// operation is swallowed, and nothing stays pending afterwards.
class DeferredOperation : public QObject {
    Q_OBJECT
public:
    using Operation = std::function<void()>;

    explicit DeferredOperation(QObject* parent = nullptr);

    void request(Operation operation);
    void cancel();
    bool pending() const { return static_cast<bool>(pending_); }

private:
    void run(quint64 generation);

    Operation pending_;
    quint64 generation_ = 0;
};

} // namespace platform
