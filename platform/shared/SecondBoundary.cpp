// SPDX-License-Identifier: MIT
#include "platform/shared/SecondBoundary.h"

namespace platform::seconds {

int delayToNextTick(int msIntoSecond, int intervalMs) {
    if (intervalMs <= 0)
        return 0;
    if (intervalMs % 1000 != 0)
        return intervalMs;
    return 1000 - msIntoSecond + (intervalMs - 1000) + kBoundaryLeadMs;
}

bool tickIsEarly(int msIntoSecond, int intervalMs) {
    return intervalMs > 0 && intervalMs % 1000 == 0 && msIntoSecond >= 1000 - kEarlyToleranceMs;
}

} // namespace platform::seconds
