// SPDX-License-Identifier: MIT
#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the UI thread (self-pipe).

#include <QObject>

class QSocketNotifier;

namespace platform {

/// While one exists, the three signals no longer kill the process; each is reported by
/// received() from the event loop, where the program can end the way closing its window does.
/// Only one may exist at a time.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
