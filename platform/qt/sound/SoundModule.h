// SPDX-License-Identifier: MIT
#pragma once
// The sound libraries (libsndfile with its codecs, PulseAudio's client, libcanberra) live in a
// module of their own, loaded with the first sound: a clock that sits in the tray does not keep
// them in its memory from the start.

#include "platform/shared/ClipPlayer.h"

#include <memory>

namespace platform::qt {

/// The PulseAudio backend: linked into the process (the tests), or else from the module beside
/// the program (in the build folder) or in its libexec folder (installed). Where the module
/// cannot be loaded, says so on stderr and hears nothing.
std::unique_ptr<SoundBackend> makeSoundBackend();

/// Loads the module ahead of the first sound (from any thread), so that it does not delay it.
void preloadSoundModule();

} // namespace platform::qt

/// The module's one entry: a new PulseAudio backend, owned by the caller.
extern "C" platform::SoundBackend* pelmar_clock_sound_backend();
