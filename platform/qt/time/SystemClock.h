// SPDX-License-Identifier: MIT
#pragma once
// The system's clock, as the C library reads it.

#include "platform/shared/Clock.h"

#include <string>

namespace platform::qt {

/// The wall clock and the monotonic clock of the system, read precisely at each call.
class SystemClock final : public Clock {
public:
    LocalTime now() override;
    std::string timeText() override;
};

} // namespace platform::qt
