// SPDX-License-Identifier: MIT
#pragma once
// Times of day as the schedule writes and compares them, and the every-N-minutes step.

#include <optional>
#include <string>
#include <string_view>

namespace schedule {

struct HourMinute {
    int hour = 0;   ///< 0..23
    int minute = 0; ///< 0..59
    friend bool operator==(const HourMinute&, const HourMinute&) = default;
};

/// "H:MM" in ASCII whatever the locale: 0:00, 9:05, 10:30, 23:59.
std::string clockText(HourMinute time);

/// The time a clockText() wrote; nothing for any other text.
std::optional<HourMinute> parseClockText(std::string_view text);

/// `time` plus `n` minutes (1..60), carrying once into the hour, hour 24 becoming 0.
HourMinute intervalStep(HourMinute time, int n);

} // namespace schedule
