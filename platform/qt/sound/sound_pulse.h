// SPDX-License-Identifier: MIT
#pragma once
// Playback through a PulseAudio server (PipeWire's pulse server too), every wait bounded.

#include "platform/shared/ClipPlayer.h"

#include <memory>

namespace platform {

/// Decodes with libsndfile and plays on the calling thread's own event loop for the server, so
/// that no wait can outlast the sound's length plus a second; to be used from one thread only.
/// A missing clip rings the desktop's bell (libcanberra).
class PulseBackend final : public SoundBackend {
public:
    PulseBackend();
    ~PulseBackend() override;
    PulseBackend(const PulseBackend&) = delete;
    PulseBackend& operator=(const PulseBackend&) = delete;

    /// False once a quit signal came, or while the server is known to be stalled.
    bool ready() override;
    Opened open(const std::string& path) override;
    void play(Clip& clip, std::chrono::milliseconds longest) override;
    void playDefaultSound() override;
    /// Opens the connection and the stream of the latest clip's format, kept until the sound.
    void prepare(const std::string& path) override;
    /// Closes the connection after a while without sound.
    void idle() override;

private:
    class Player;
    std::unique_ptr<Player> player_;
};

} // namespace platform
