// SPDX-License-Identifier: MIT
#pragma once
// A once-a-second timer that ticks just after each wall-clock second begins.

#include "platform/components/TTimer.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

namespace platform::qt {

/// The timer for Qt. Ticks on the UI thread about every `Interval` ms. Each tick is re-armed from the wall
/// clock for the next second boundary, so a clock showing seconds never skips or repeats one, a new minute
/// is seen just after it starts, and a clock jump or a suspend is caught on the next tick. A handler that
/// blocks delays the next tick; missed ticks are not replayed. While a phrase is heard (the event loop
/// serves the window meanwhile) a tick that falls due waits, and runs once when the phrase has ended.
///
/// The wait is a kernel timer (timerfd) watched by the event loop: Qt's own timers and the poll under them
/// count in whole milliseconds, each rounding up, which would put the tick a millisecond or two after the
/// boundary; the minute's phrase starts from this tick. Where no timerfd can be made, a QTimer does the
/// same less closely.
class Timer : public QObject, public TTimer {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    int Interval() const override { return interval_; }
    void setInterval(int milliseconds) override;
    bool Enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

private:
    void arm();
    void fire();
    void kernelTimerExpired();

    int timerFd_ = -1;
    std::unique_ptr<QSocketNotifier> expiry_;
    QTimer timer_;
    int interval_ = 1000;
    bool enabled_ = true;
    bool tickHeld_ = false; // fell due during a phrase, to run at its end
};

} // namespace platform::qt
