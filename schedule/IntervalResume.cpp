// SPDX-License-Identifier: MIT
#include "schedule/IntervalResume.h"

namespace schedule {
namespace {

constexpr long long kMinutesPerDay = 24 * 60;

long long floorMod(long long value, long long divisor) {
    return (value % divisor + divisor) % divisor;
}

HourMinute timeOfDay(LocalMinute minute) {
    const long long ofDay = floorMod(minute, kMinutesPerDay);
    return HourMinute{static_cast<int>(ofDay / 60), static_cast<int>(ofDay % 60)};
}

} // namespace

LocalMinute localMinute(long long day, HourMinute time) {
    return day * kMinutesPerDay + time.hour * 60 + time.minute;
}

std::optional<HourMinute> resumedIntervalTime(LocalMinute lastEvaluated, LocalMinute now, HourMinute due,
                                              int n) {
    if (now - lastEvaluated < 2 || n < 1)
        return std::nullopt;
    // The latest minute before now that showed `due`; after a sleep of days the cadence goes on
    // from the occurrence nearest to now.
    const long long dueOfDay = due.hour * 60 + due.minute;
    const LocalMinute skipped = now - 1 - floorMod(now - 1 - dueOfDay, kMinutesPerDay);
    if (skipped <= lastEvaluated)
        return std::nullopt;
    return timeOfDay(skipped + ((now - skipped) / n + 1) * n);
}

std::optional<HourMinute> rewoundIntervalTime(LocalMinute lastEvaluated, LocalMinute now, HourMinute due,
                                              int n) {
    if (n < 1 || lastEvaluated - now <= n)
        return std::nullopt;
    // Left alone, the interval would wait through all the minutes the clock went back (an hour at
    // the autumn change); counting back from the awaited time keeps its cadence.
    const long long dueOfDay = due.hour * 60 + due.minute;
    const LocalMinute awaited = lastEvaluated + 1 + floorMod(dueOfDay - lastEvaluated - 1, kMinutesPerDay);
    return timeOfDay(awaited - (awaited - now - 1) / n * n);
}

} // namespace schedule
