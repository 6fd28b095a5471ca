// SPDX-License-Identifier: MIT
#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the UI thread (self-pipe), and lets a wait
// that blocks the UI thread (a clip being played) see them at once.

#include <QObject>
#include <chrono>

class QSocketNotifier;

namespace platform::qt {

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

/// From the moment one of the signals arrives (or endingStarted() is called), the process has
/// `bound` left to end by itself; after that it ends with status 0, whatever its threads are
/// waiting for (the UI thread may be the one that waits: a reply from an X server or a session
/// bus that stopped answering). Kept by a thread of its own from now on. Once per process.
void boundTheEnd(std::chrono::milliseconds bound);

/// The program has begun to end for another reason than a signal: the bound starts now (when
/// boundTheEnd() was called). Safe from any thread.
void endingStarted();

} // namespace platform::qt
