// SPDX-License-Identifier: MIT
#pragma once
// The local wall clock and its time of day in the user's own time format.

#include "platform/shared/Clock.h"

#include <string>

namespace platform::win32 {

/// Now, from GetLocalTime.
LocalTime localTime();
/// `time` in the user's long time format (GetTimeFormatEx with the user's default locale), as
/// UTF-8; "H:MM:SS" when the system gives nothing.
std::string timeText(const LocalTime& time);

} // namespace platform::win32
