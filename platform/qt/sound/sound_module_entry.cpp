// SPDX-License-Identifier: MIT
// The entry of the sound module, and what the sound code shares wherever it is linked.
#include "platform/qt/sound/PulseBackend.h"
#include "platform/qt/sound/SoundLog.h"
#include "platform/qt/sound/sound_module.h"

namespace platform {

Q_LOGGING_CATEGORY(lcSound, "pelmar.sound", QtCriticalMsg)

} // namespace platform

extern "C" __attribute__((visibility("default"))) platform::SoundBackend* pelmar_clock_sound_backend() {
    return new platform::PulseBackend;
}
