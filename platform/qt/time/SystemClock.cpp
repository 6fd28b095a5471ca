// SPDX-License-Identifier: MIT
#include "platform/qt/time/SystemClock.h"

#include "platform/qt/time/LocalClock.h"

#include <ctime>

namespace platform::qt {
namespace {

// time() reads a coarse kernel clock that turns to the new second a few ms late; a tick that
// lands just after the boundary must already see it, so read the precise wall clock.
std::time_t wallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

long long monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

LocalTime SystemClock::now() {
    LocalTime local = localTimeAt(wallSeconds());
    local.monotonicMs = monotonicMs();
    return local;
}

std::string SystemClock::timeText() {
    return timeTextAt(wallSeconds());
}

} // namespace platform::qt
