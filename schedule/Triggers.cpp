// SPDX-License-Identifier: MIT
#include "schedule/Triggers.h"

namespace schedule {

// Tests the three triggers independently against one minute, so several can hold at once.
// announcementDue reduces the same result to a single yes or no, which keeps the two answers from
// drifting apart.
Triggers triggersAt(const TriggerSettings& settings, HourMinute minute) {
    Triggers holding;
    holding.hourly = settings.hourly && minute.minute == 0;
    holding.interval = settings.interval && settings.intervalText == clockText(minute);
    holding.reminder =
        settings.reminder && settings.reminderHour == minute.hour && settings.reminderMinute == minute.minute;
    return holding;
}

bool announcementDue(const TriggerSettings& settings, HourMinute minute) {
    const Triggers holding = triggersAt(settings, minute);
    return holding.hourly || holding.interval || holding.reminder;
}

} // namespace schedule
