// SPDX-License-Identifier: MIT
#pragma once
// Whether the tick will speak at the start of the next minute, so that the sound output can be
// made ready in the second before it and the first clip starts on the minute.

#include "platform/shared/clock.h"
#include "schedule/ClockText.h"

#include <optional>
#include <string>

namespace schedule {

/// What the tick's triggers read from the window.
struct TriggerSettings {
    bool hourly = false;      ///< CheckBox3
    bool interval = false;    ///< CheckBox1
    std::string intervalText; ///< Edit3: the clock text of the next interval time
    bool reminder = false;    ///< CheckBox2
    int reminderHour = 0;     ///< SpinEdit2
    int reminderMinute = 0;   ///< SpinEdit3
};

/// True when one of the triggers, compared as the tick compares them, speaks at `minute`.
bool announcementDue(const TriggerSettings& settings, HourMinute minute);

/// The clip the tick plays first at `minute`: the reminder's ring, else the hour of the time
/// said; none when nothing is announced then.
std::optional<std::string> openingClip(const TriggerSettings& settings, HourMinute minute);

/// From every tick: in the last second of a minute whose successor is to be announced, readies
/// the sound output. Reads the triggers' controls through Form1 and changes none of them.
void prepareSoundAhead(const platform::LocalTime& now);

} // namespace schedule
