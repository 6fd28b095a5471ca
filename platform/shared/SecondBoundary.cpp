// SPDX-License-Identifier: MIT
#include "platform/shared/SecondBoundary.h"

namespace platform::seconds {

int delayToNextTick(long usIntoSecond, int intervalMs) {
    if (intervalMs <= 0)
        return 0;
    if (intervalMs % 1000 != 0)
        return intervalMs;
    const long toBoundaryUs = 1'000'000 - usIntoSecond;
    return static_cast<int>((toBoundaryUs + 999) / 1000) + (intervalMs - 1000);
}

bool tickIsEarly(long usIntoSecond, int intervalMs) {
    return intervalMs > 0 && intervalMs % 1000 == 0 && usIntoSecond >= (1000L - kEarlyToleranceMs) * 1000;
}

} // namespace platform::seconds
