// SPDX-License-Identifier: MIT
#include "platform/shared/SecondBoundary.h"

namespace platform::seconds {

// Aligns whole-second timers to the wall clock's second and lets other intervals run freely.
long long usToNextTick(long usIntoSecond, int intervalMs) {
    if (intervalMs <= 0)
        return 0;
    if (intervalMs % 1000 != 0)
        return intervalMs * 1000LL;
    // 250,000 µs into a second, an interval of 2000 gives 750,000 + 1,000,000 µs.
    return (1'000'000LL - usIntoSecond) + (intervalMs - 1000) * 1000LL;
}

int delayToNextTick(long usIntoSecond, int intervalMs) {
    // Rounds up: 1 µs left becomes 1 ms.
    return static_cast<int>((usToNextTick(usIntoSecond, intervalMs) + 999) / 1000);
}

bool tickIsEarly(long usIntoSecond, int intervalMs) {
    return intervalMs > 0 && intervalMs % 1000 == 0 && usIntoSecond >= (1000L - kEarlyToleranceMs) * 1000;
}

} // namespace platform::seconds
