// SPDX-License-Identifier: MIT
#pragma once
// Playback through a PulseAudio server (PipeWire's pulse server too), every wait bounded.

#include "platform/shared/ClipPlayer.h"

#include <QPointer>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

namespace platform::qt {

class SoundThread;

/// Decodes with libsndfile and plays on the sound thread, so that no wait can outlast the
/// sound's length plus a second, while the caller's thread serves its window (see SoundThread
/// and SoundHold). A missing or unreadable clip rings the desktop's bell (libcanberra). Each
/// clip's call returns shortly before its sound ends, by the stream's clock, with the rest
/// queued: the next clip of the phrase follows it seamlessly, and once the phrase is over (the
/// caller's event loop runs again) its end is waited for in full.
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
    /// Opens the connection and a stream in the format of `path`, kept until the sound.
    void prepare(const std::string& path) override;
    /// The phrase goes on with the next call, or has ended once the event loop runs.
    void idle() override;

private:
    class Player;
    void runOnSoundThread(const std::function<void()>& job);
    void finishPhrase();
    void finishAtExit();

    std::unique_ptr<SoundThread> thread_;
    std::unique_ptr<Player> player_;
    std::atomic<bool> stalled_{false}; // as the player last found the server
    QPointer<QTimer> phraseEnd_;       // the phrase has ended once the event loop runs it
};

} // namespace platform::qt
