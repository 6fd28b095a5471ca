// SPDX-License-Identifier: MIT
#pragma once
// Blocking playback of one WAV file by path, with the desktop's bell for a file that is not there.

#include <string>

namespace platform {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    /// Plays the file at `path` to its end and only then returns. A file that does not exist
    /// plays the desktop's default sound instead (or nothing where there is none); a file that
    /// exists but cannot be decoded plays nothing. Never reports, never throws, and never waits
    /// longer than the sound's own length plus a small bound, whatever the sound server does.
    virtual void playFile(const std::string& path) = 0;
    /// A sound is due shortly (within a second or two), the file at `path` first: makes ready
    /// what can be made ready ahead (for that file's format), so that it starts without delay.
    /// Plays nothing and keeps its own small bound.
    virtual void prepare(const std::string& path) { static_cast<void>(path); }
};

/// The toolkit's own output: the desktop's sound server through the toolkit's backend.
SoundOutput& systemSoundOutput();

/// The output in force: the toolkit's own unless a test installed another.
SoundOutput& soundOutput();
/// Installs `replacement` (not owned); nullptr puts the toolkit's own output back.
void setSoundOutput(SoundOutput* replacement);

} // namespace platform
