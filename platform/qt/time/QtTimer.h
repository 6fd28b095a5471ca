// SPDX-License-Identifier: MIT
#pragma once
// A once-a-second timer that ticks just after each wall-clock second begins.

#include "platform/components/TTimer.h"

#include <QObject>
#include <QTimer>

namespace platform::qt {

/// The timer for Qt. Ticks on the UI thread about every `Interval` ms. Each tick is re-armed from the wall
/// clock for the next second boundary (plus a few ms), so a clock showing seconds never skips or repeats one,
/// a new minute is seen just after it starts, and a clock jump or a suspend is caught on the next tick. A
/// handler that blocks delays the next tick; missed ticks are not replayed.
class QtTimer : public QObject, public TTimer {
    Q_OBJECT
public:
    explicit QtTimer(QObject* parent = nullptr);

    int Interval() const override { return interval_; }
    void setInterval(int milliseconds) override;
    bool Enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

private:
    void arm();
    void fire();

    QTimer timer_;
    int interval_ = 1000;
    bool enabled_ = true;
};

} // namespace platform::qt
