// SPDX-License-Identifier: MIT
#include "platform/shared/Clock.h"

namespace platform {
namespace {
// Callers reach the clock through one unowned pointer, so a replacement must outlive its
// installation.
Clock* installed = nullptr;
} // namespace

Clock& clock() {
    return installed ? *installed : systemClock();
}

void setClock(Clock* replacement) {
    installed = replacement;
}

} // namespace platform
