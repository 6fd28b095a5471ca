// SPDX-License-Identifier: MIT
// The entry of the sound module, and what the sound code shares wherever it is linked.
#include "platform/qt/sound/sound_log.h"
#include "platform/qt/sound/sound_module.h"
#include "platform/qt/sound/sound_pulse.h"

namespace platform {

Q_LOGGING_CATEGORY(lcSound, "pelmar.sound", QtCriticalMsg)

} // namespace platform

extern "C" __attribute__((visibility("default"))) platform::SoundBackend* pelmar_clock_sound_backend() {
    return new platform::PulseBackend;
}
