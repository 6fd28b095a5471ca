// SPDX-License-Identifier: MIT
#include "platform/qt/time/QtTimer.h"

#include "platform/shared/SecondBoundary.h"

#include <ctime>

namespace platform::qt {
namespace {
// The wall clock the tick reads, to the microsecond.
long usIntoSecond() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_nsec / 1000;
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
    timer_.start(seconds::delayToNextTick(usIntoSecond(), interval_));
}

void QtTimer::fire() {
    // A timer that comes back a hair before the boundary would show the old second twice:
    // wait the few ms that remain instead of ticking now.
    if (seconds::tickIsEarly(usIntoSecond(), interval_)) {
        arm();
        return;
    }
    raiseEvent(OnTimer, this);
    // Armed after the handler: one that blocked (speech) is followed by the next boundary.
    arm();
}

} // namespace platform::qt
