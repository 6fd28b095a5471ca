// SPDX-License-Identifier: MIT
#include "platform/win32/sound/WaveOutSound.h"

#include "platform/win32/app/EndRequest.h"
#include "platform/win32/sound/DefaultSound.h"
#include "platform/win32/text/Utf16.h"

namespace platform::win32 {

WaveOutSound::WaveOutSound() = default;

WaveOutSound::~WaveOutSound() {
    if (idleTimer_)
        DeleteTimerQueueTimer(nullptr, idleTimer_, INVALID_HANDLE_VALUE); // waits for a running callback
    std::lock_guard lock(mutex_);
    device_.close();
}

void WaveOutSound::playFile(const std::string& path) {
    // The rest of a phrase is not played once the program is ending.
    if (endRequested()) {
        lastOutcome_ = Outcome::Silent;
        return;
    }
    std::lock_guard lock(mutex_);
    WaveFileResult file = readWaveFile(widen(path));
    lastOutcome_ = Outcome::Silent;
    if (file.status == WaveFileResult::Status::Missing) {
        if (const std::optional<std::wstring> bell = defaultSoundFile()) {
            file = readWaveFile(*bell);
            if (file.status == WaveFileResult::Status::Decoded && device_.play(file.clip))
                lastOutcome_ = Outcome::DefaultSound;
        }
    } else if (file.status == WaveFileResult::Status::Decoded && device_.play(file.clip)) {
        lastOutcome_ = Outcome::Played;
    }
    lastPlayEnd_ = GetTickCount64();
    armIdleClose();
}

void WaveOutSound::armIdleClose() {
    if (idleTimer_) {
        // Not waiting here: a callback that runs now blocks on the mutex this thread holds.
        DeleteTimerQueueTimer(nullptr, idleTimer_, nullptr);
        idleTimer_ = nullptr;
    }
    if (!CreateTimerQueueTimer(&idleTimer_, nullptr, &WaveOutSound::idleTimerFired, this, kIdleCloseMs, 0,
                               WT_EXECUTEONLYONCE))
        idleTimer_ = nullptr;
}

void CALLBACK WaveOutSound::idleTimerFired(void* self, BOOLEAN) {
    auto* sound = static_cast<WaveOutSound*>(self);
    std::unique_lock lock(sound->mutex_, std::try_to_lock);
    // A clip plays now: it arms the timer again when it ends.
    if (!lock.owns_lock() || GetTickCount64() - sound->lastPlayEnd_ < kIdleCloseMs)
        return;
    sound->device_.close();
}

} // namespace platform::win32
