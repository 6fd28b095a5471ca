// SPDX-License-Identifier: MIT
#pragma once
// What the tick plays first at the start of a minute, so that the sound output can be made ready
// in the second before it and the first clip starts on the minute.

#include "schedule/ClockText.h"
#include "schedule/Triggers.h"

#include <optional>
#include <string>

namespace schedule {

/// The second of the tick that makes the sound ready for the minute after it.
inline constexpr int kSecondBeforeTheMinute = 59;

/// The clip an announcement at `minute` opens with: the reminder's ring when it rings, else the
/// hour of the time said.
std::optional<std::string> openingClip(bool ring, HourMinute minute);

} // namespace schedule
