// SPDX-License-Identifier: MIT
// The sound output of the Qt program: the shared clip player over PulseAudio.
#include "platform/qt/sound/sound_module.h"

namespace platform {

SoundOutput& systemSoundOutput() {
    static ClipPlayer output(makeSoundBackend());
    return output;
}

} // namespace platform
