// SPDX-License-Identifier: MIT
// The sound output of the Qt program: the shared clip player over PulseAudio.
#include "platform/qt/sound/PulseBackend.h"
#include "platform/qt/sound/SoundLog.h"

namespace platform {

Q_LOGGING_CATEGORY(lcSound, "pelmar.sound", QtCriticalMsg)

SoundOutput& systemSoundOutput() {
    static ClipPlayer output(std::make_unique<PulseBackend>());
    return output;
}

} // namespace platform
