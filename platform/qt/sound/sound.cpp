// SPDX-License-Identifier: MIT
// The output in force: the PulseAudio one unless a test installed its own.
#include "platform/shared/sound.h"

#include "platform/qt/sound/sound_log.h"
#include "platform/qt/sound/sound_pulse.h"

namespace platform {

Q_LOGGING_CATEGORY(lcSound, "pelmar.sound", QtCriticalMsg)

namespace {
SoundOutput* installed = nullptr;

SoundOutput& serverOutput() {
    static PulseOutput output;
    return output;
}
} // namespace

SoundOutput& soundOutput() {
    return installed ? *installed : serverOutput();
}
void setSoundOutput(SoundOutput* replacement) {
    installed = replacement;
}

} // namespace platform
