// SPDX-License-Identifier: MIT
#pragma once
// The system's clock on Windows: GetLocalTime, and the time text in the user's long time format.

#include "platform/shared/Clock.h"

#include <string>

namespace platform::win32 {

/// The local wall clock with GetTickCount64 as its monotonic clock.
class SystemClock final : public Clock {
public:
    LocalTime now() override;
    std::string timeText() override;
};

} // namespace platform::win32
