// SPDX-License-Identifier: MIT
#include "schedule/ClockText.h"

namespace schedule {

// Writes times of day as text, reads them back and steps them by minutes. parseClockText checks
// the shape and the digits, then writes its result with clockText and compares, so the two
// functions accept and produce the same spellings.
std::string clockText(HourMinute time) {
    return std::to_string(time.hour) + (time.minute <= 9 ? ":0" : ":") + std::to_string(time.minute);
}

std::optional<HourMinute> parseClockText(std::string_view text) {
    const std::size_t colon = text.find(':');
    // One or two digits before the colon and exactly two after it: "9:05" has its colon at 1 and a
    // size of 4.
    if (colon == std::string_view::npos || colon < 1 || colon > 2 || text.size() != colon + 3)
        return std::nullopt;
    int hour = 0;
    for (std::size_t i = 0; i < colon; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        hour = hour * 10 + (text[i] - '0');
    }
    const char tens = text[colon + 1];
    const char ones = text[colon + 2];
    if (tens < '0' || tens > '5' || ones < '0' || ones > '9' || hour > 23)
        return std::nullopt;
    const HourMinute time{hour, (tens - '0') * 10 + (ones - '0')};
    // Only the one spelling clockText() gives: "9:05", never "09:05".
    if (clockText(time) != text)
        return std::nullopt;
    return time;
}

HourMinute intervalStep(HourMinute time, int n) {
    // 23:50 plus 15 becomes 23:65, then 24:05, then 0:05.
    HourMinute next{time.hour, time.minute + n};
    // n is at most 60, so one carry is always enough.
    if (next.minute >= 60) {
        next.minute -= 60;
        next.hour += 1;
    }
    if (next.hour == 24)
        next.hour = 0;
    return next;
}

} // namespace schedule
