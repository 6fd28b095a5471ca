// SPDX-License-Identifier: MIT
#include "platform/qt/time/QtTimer.h"

#include "platform/shared/SecondBoundary.h"

#include <QDateTime>

namespace platform::qt {
namespace {
int msIntoSecond() {
    return static_cast<int>(((QDateTime::currentMSecsSinceEpoch() % 1000) + 1000) % 1000);
}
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

void QtTimer::arm() {
    timer_.stop();
    if (!enabled_ || interval_ <= 0)
        return;
    timer_.start(seconds::delayToNextTick(msIntoSecond(), interval_));
}

void QtTimer::fire() {
    // A timer that comes back a hair before the boundary would show the old second twice:
    // wait the few ms that remain instead of ticking now.
    if (seconds::tickIsEarly(msIntoSecond(), interval_)) {
        arm();
        return;
    }
    raiseEvent(OnTimer, this);
    // Armed after the handler: one that blocked (speech) is followed by the next boundary.
    arm();
}

} // namespace platform::qt
