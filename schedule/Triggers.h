// SPDX-License-Identifier: MIT
#pragma once
// The three announcement triggers and what they compare: the one rule for the tick and for the
// sound made ready in the second before it.

#include "schedule/ClockText.h"

#include <string>

namespace schedule {

/// What the tick reads from the window's schedule controls.
struct TriggerSettings {
    bool hourly = false;      ///< CheckBox3
    bool interval = false;    ///< CheckBox1
    std::string intervalText; ///< Edit3: the clock text of the next interval time
    bool reminder = false;    ///< CheckBox2
    int reminderHour = 0;     ///< SpinEdit2
    int reminderMinute = 0;   ///< SpinEdit3
    int intervalMinutes = 1;  ///< SpinEdit1: N, the interval's step
};

/// Which triggers hold at a minute.
struct Triggers {
    bool hourly = false;   ///< ticked, and the minute is a full hour
    bool interval = false; ///< ticked, and the minute's clock text is Edit3's text, character for character
    bool reminder = false; ///< ticked, and the minute is the reminder's hour and minute
};

Triggers triggersAt(const TriggerSettings& settings, HourMinute minute);

/// True when one of the triggers speaks at `minute`.
bool announcementDue(const TriggerSettings& settings, HourMinute minute);

} // namespace schedule
