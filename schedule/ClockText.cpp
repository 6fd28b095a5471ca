// SPDX-License-Identifier: MIT
#include "schedule/ClockText.h"

namespace schedule {

std::string clockText(HourMinute time) {
    return std::to_string(time.hour) + (time.minute <= 9 ? ":0" : ":") + std::to_string(time.minute);
}

HourMinute intervalStep(HourMinute time, int n) {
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
