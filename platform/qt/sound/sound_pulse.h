// SPDX-License-Identifier: MIT
#pragma once
// Blocking playback through a PulseAudio server (PipeWire's pulse server too), every wait bounded.

#include "platform/shared/sound.h"

#include <memory>

namespace platform {

class PulseOutput final : public SoundOutput {
public:
    PulseOutput();
    ~PulseOutput() override;
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    /// Plays on the calling thread's own event loop for the server, so that no wait can outlast
    /// the sound's length plus a second; to be called from one thread only.
    void playFile(const std::string& path) override;
    /// Opens the connection and the stream of the latest clip's format, kept until the sound.
    void prepare() override;

private:
    class Player;
    std::unique_ptr<Player> player_;
};

} // namespace platform
