// SPDX-License-Identifier: MIT
#pragma once
// The local time as the C library reads it, for an instant given in seconds.

#include "platform/shared/clock.h"

namespace platform {

/// Local time of the instant `secondsSinceEpoch` in the process's time zone (TZ or the system's),
/// read again at each call, so that a change of either is seen at once.
LocalTime localTimeAt(long long secondsSinceEpoch);

} // namespace platform
