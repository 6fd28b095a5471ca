// SPDX-License-Identifier: MIT
// The output in force on Windows: the wave-out player unless a test installed its own.
#include "platform/shared/sound.h"
#include "platform/win32/sound/WaveOutSound.h"

namespace platform {
namespace {
SoundOutput* installed = nullptr;
} // namespace

SoundOutput& soundOutput() {
    static win32::WaveOutSound output;
    return installed ? *installed : output;
}

void setSoundOutput(SoundOutput* replacement) {
    installed = replacement;
}

} // namespace platform
