// SPDX-License-Identifier: MIT
#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the UI thread (self-pipe), and lets a wait
// that blocks the UI thread (a clip being played) see them at once.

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

/// True once one of the three signals has arrived while a QuitSignals existed: the program is
/// ending, and nothing may hold it up any more. Safe from any thread.
bool quitRequested();

/// A descriptor that turns readable when one of the signals arrives, for a blocking wait to add
/// to its poll(); -1 while no QuitSignals exists. Never to be read: the UI thread drains it.
int quitWakeDescriptor();

} // namespace platform
