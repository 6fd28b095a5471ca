// SPDX-License-Identifier: MIT
#pragma once
// Blocking playback of WAV files by path on the system's wave-out device, gapless across clips.

#include "platform/shared/sound.h"
#include "platform/win32/sound/WaveOutDevice.h"

#include <mutex>
#include <string>

namespace platform::win32 {

/// playFile() plays a clip to its end (all but the device's last WaveOutDevice::kTailMs, which
/// the next clip follows without a gap) and returns; no wait is longer than the clip plus
/// WaveOutDevice::kWaitMarginMs. A path that names no file plays the system's default sound
/// (the file of SND_ALIAS_SYSTEMDEFAULT) the same way, or nothing when the scheme has none; a
/// file that cannot be decoded plays nothing. Nothing is cached: every call reads the file.
///
/// The device stays open between calls and is closed kIdleCloseMs after the last one, from a
/// thread-pool timer, so that an idle clock holds no audio stream.
class WaveOutSound final : public SoundOutput {
public:
    static constexpr DWORD kIdleCloseMs = 3000;

    WaveOutSound();
    ~WaveOutSound() override;

    /// `path` is UTF-8.
    void playFile(const std::string& path) override;

    enum class Outcome { Played, DefaultSound, Silent };
    /// What the last playFile() did, for the tests.
    Outcome lastOutcome() const { return lastOutcome_; }

private:
    static void CALLBACK idleTimerFired(void* self, BOOLEAN);
    void armIdleClose();

    std::mutex mutex_; ///< the device is used by playFile() and by the idle timer's thread
    WaveOutDevice device_;
    HANDLE idleTimer_ = nullptr;
    ULONGLONG lastPlayEnd_ = 0;
    Outcome lastOutcome_ = Outcome::Silent;
};

} // namespace platform::win32
