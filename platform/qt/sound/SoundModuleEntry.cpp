// SPDX-License-Identifier: MIT
// The entry of the sound module, and what the sound code shares wherever it is linked.
#include "platform/qt/sound/PulseBackend.h"
#include "platform/qt/sound/SoundLog.h"
#include "platform/qt/sound/SoundModule.h"

namespace platform::qt {

Q_LOGGING_CATEGORY(lcSound, "pelmar.sound", QtCriticalMsg)

} // namespace platform::qt

extern "C" __attribute__((visibility("default"))) platform::SoundBackend* pelmar_clock_sound_backend() {
    return new platform::qt::PulseBackend;
}
