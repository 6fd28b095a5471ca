// SPDX-License-Identifier: MIT
// The output in force: the toolkit's own unless a test installed another.
#include "platform/shared/SoundOutput.h"

namespace platform {
namespace {
SoundOutput* installed = nullptr;
} // namespace

SoundOutput& soundOutput() {
    return installed ? *installed : systemSoundOutput();
}

void setSoundOutput(SoundOutput* replacement) {
    installed = replacement;
}

} // namespace platform
