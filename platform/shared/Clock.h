// SPDX-License-Identifier: MIT
#pragma once
// The one place the program reads the local time; tests install their own clock here.

#include <string>

namespace platform {

struct LocalTime {
    int hour = 0;   ///< 0..23
    int minute = 0; ///< 0..59
    int second = 0; ///< 0..59 (60 on a leap second)
    /// The local calendar date as a day number (1970-01-01 is 0): tells a day from the next.
    long long day = 0;
    /// A monotonic clock in ms, read with the rest: clock steps and zone changes leave it alone,
    /// so its difference from the wall clock tells how far the wall clock was stepped.
    long long monotonicMs = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    /// Local time in the system's time zone as it is now: a change of the zone is seen at once.
    virtual LocalTime now() = 0;
    /// The current time with seconds in the user's long time format, as UTF-8.
    virtual std::string timeText() = 0;
};

/// The system's clock, as the toolkit's platform reads it.
Clock& systemClock();

/// The clock in force: the system clock unless a test installed another.
Clock& clock();
/// Installs `replacement` (not owned); nullptr puts the system clock back.
void setClock(Clock* replacement);

} // namespace platform
