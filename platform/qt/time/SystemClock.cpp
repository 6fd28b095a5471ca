// SPDX-License-Identifier: MIT
#include "platform/qt/time/SystemClock.h"

#include <QString>
#include <chrono>
#include <ctime>

namespace platform {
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

std::tm localTm(long long secondsSinceEpoch) {
    // localtime_r reads the zone only the first time it is used, where tzset() looks again (with
    // TZ unset, a stat of /etc/localtime), so that a zone set on the system while the clock runs
    // is followed from the next tick.
    tzset();
    const auto seconds = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

class SystemClock final : public Clock {
public:
    LocalTime now() override {
        LocalTime local = localTimeAt(wallSeconds());
        local.monotonicMs = monotonicMs();
        return local;
    }

    std::string timeText() override {
        const std::tm local = localNow();
        char text[64];
        // QCoreApplication has run setlocale(LC_ALL, ""), so %X follows the user's LC_TIME, in
        // the locale's own encoding.
        const std::size_t length = std::strftime(text, sizeof text, "%X", &local);
        return QString::fromLocal8Bit(text, static_cast<qsizetype>(length)).toStdString();
    }

private:
    static std::tm localNow() { return localTm(wallSeconds()); }
};

} // namespace

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}

LocalTime localTimeAt(long long secondsSinceEpoch) {
    const std::tm local = localTm(secondsSinceEpoch);
    const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return {local.tm_hour, local.tm_min, local.tm_sec,
            std::chrono::sys_days{date}.time_since_epoch().count()};
}

} // namespace platform
