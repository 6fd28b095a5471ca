// SPDX-License-Identifier: MIT
#include "platform/qt/time/QtTimer.h"

#include <QDateTime>

namespace platform::qt {
namespace {
// Land a little after the boundary so that the clock already reads the new second.
constexpr int kBoundaryLeadMs = 2;
constexpr int kEarlyToleranceMs = 50;
} // namespace

QtTimer::QtTimer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &QtTimer::fire);
    arm();
}

void QtTimer::setInterval(int milliseconds) {
    interval_ = milliseconds;
    arm();
}

void QtTimer::setEnabled(bool enabled) {
    enabled_ = enabled;
    arm();
}

int QtTimer::delayToNextTick(qint64 nowMs, int intervalMs) {
    if (intervalMs <= 0)
        return 0;
    // Only whole seconds are aligned to the wall clock; other intervals simply run freely.
    if (intervalMs % 1000 != 0)
        return intervalMs;
    const qint64 intoSecond = ((nowMs % 1000) + 1000) % 1000;
    const int untilBoundary = static_cast<int>(1000 - intoSecond);
    return untilBoundary + (intervalMs - 1000) + kBoundaryLeadMs;
}

void QtTimer::arm() {
    timer_.stop();
    if (!enabled_ || interval_ <= 0)
        return;
    timer_.start(delayToNextTick(QDateTime::currentMSecsSinceEpoch(), interval_));
}

void QtTimer::fire() {
    // A timer that comes back a hair before the boundary would show the old second twice:
    // wait the few ms that remain instead of ticking now.
    const qint64 intoSecond = QDateTime::currentMSecsSinceEpoch() % 1000;
    if (interval_ % 1000 == 0 && intoSecond >= 1000 - kEarlyToleranceMs) {
        arm();
        return;
    }
    raiseEvent(OnTimer, this);
    // Armed after the handler: one that blocked (speech) is followed by the next boundary.
    arm();
}

} // namespace platform::qt
