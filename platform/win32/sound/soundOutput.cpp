// SPDX-License-Identifier: MIT
// The sound output of the Windows program: the shared clip player over the wave-out device.
#include "platform/shared/ClipPlayer.h"
#include "platform/win32/sound/WaveOutSound.h"

namespace platform {

SoundOutput& systemSoundOutput() {
    static ClipPlayer output(std::make_unique<win32::WaveOutSound>());
    return output;
}

} // namespace platform
