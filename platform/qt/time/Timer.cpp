// SPDX-License-Identifier: MIT
#include "platform/qt/time/Timer.h"

#include "platform/qt/sound/SoundHold.h"
#include "platform/shared/SecondBoundary.h"

#include <QPointer>
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform::qt {
namespace {
// The wall clock the tick reads, to the microsecond.
long usIntoSecond() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_nsec / 1000;
}
} // namespace

Timer::Timer(QObject* parent) : QObject(parent) {
    // A relative wait on the monotonic clock: the delay is counted from the wall clock (which a
    // test may fake), the wait itself is not.
    timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd_ >= 0) {
        expiry_ = std::make_unique<QSocketNotifier>(timerFd_, QSocketNotifier::Read);
        connect(expiry_.get(), &QSocketNotifier::activated, this, &Timer::kernelTimerExpired);
    }
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Timer::fire);
    arm();
}

Timer::~Timer() {
    expiry_.reset();
    if (timerFd_ >= 0)
        close(timerFd_);
}

void Timer::setInterval(int milliseconds) {
    interval_ = milliseconds;
    arm();
}

void Timer::setEnabled(bool enabled) {
    enabled_ = enabled;
    arm();
}

void Timer::arm() {
    timer_.stop();
    const bool wanted = enabled_ && interval_ > 0;
    if (timerFd_ >= 0) {
        // Setting the timer also clears an expiry not read yet; all zero disarms it.
        itimerspec spec{};
        if (wanted) {
            // Never zero, which would disarm it: a tick due now comes at once.
            const long long us = std::max(1LL, seconds::usToNextTick(usIntoSecond(), interval_));
            spec.it_value.tv_sec = static_cast<time_t>(us / 1'000'000);
            spec.it_value.tv_nsec = static_cast<long>(us % 1'000'000) * 1000;
        }
        if (timerfd_settime(timerFd_, 0, &spec, nullptr) == 0)
            return;
        // A kernel that refuses the timer: fall back on Qt's for good.
        expiry_.reset();
        close(timerFd_);
        timerFd_ = -1;
    }
    if (wanted)
        timer_.start(seconds::delayToNextTick(usIntoSecond(), interval_));
}

void Timer::kernelTimerExpired() {
    std::uint64_t expirations = 0;
    // Nothing to read: re-armed after the event loop had seen the expiry.
    if (read(timerFd_, &expirations, sizeof expirations) != sizeof expirations)
        return;
    fire();
}

void Timer::fire() {
    // A timer that comes back a hair before the boundary would show the old second twice:
    // wait the few ms that remain instead of ticking now.
    if (seconds::tickIsEarly(usIntoSecond(), interval_)) {
        arm();
        return;
    }
    // Speech holds the clock: a tick that falls due meanwhile runs once, after the phrase (and
    // arms the next one then).
    if (soundPlaying()) {
        if (!tickHeld_) {
            tickHeld_ = true;
            afterSound([self = QPointer<Timer>(this)] {
                if (self && self->tickHeld_)
                    self->fire();
            });
        }
        return;
    }
    tickHeld_ = false;
    raiseEvent(OnTimer, this);
    // Armed after the handler: one that blocked (speech) is followed by the next boundary.
    arm();
}

} // namespace platform::qt
