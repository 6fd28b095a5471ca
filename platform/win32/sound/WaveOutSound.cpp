// SPDX-License-Identifier: MIT
#include "platform/win32/sound/WaveOutSound.h"

#include "platform/win32/app/EndRequest.h"
#include "platform/win32/sound/DefaultSound.h"
#include "platform/win32/text/Utf16.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::win32 {

namespace {
// The one backend whose thread timer is running (thread timers are told apart by id only).
WaveOutSound* phraseEndOwner = nullptr;
} // namespace

WaveOutSound::WaveOutSound()
    : prepareWork_(CreateThreadpoolWork(&WaveOutSound::prepareWork, this, nullptr)) {}

WaveOutSound::~WaveOutSound() {
    stopPhraseEnd();
    if (prepareWork_) {
        WaitForThreadpoolWorkCallbacks(prepareWork_, TRUE); // a running one ends first
        CloseThreadpoolWork(prepareWork_);
    }
    if (idleTimer_)
        DeleteTimerQueueTimer(nullptr, idleTimer_, INVALID_HANDLE_VALUE); // waits for a running callback
    std::lock_guard lock(mutex_);
    device_.close();
}

namespace {

struct DecodedClip final : SoundBackend::Clip {
    explicit DecodedClip(PcmClip decoded) : pcm(std::move(decoded)) {}
    PcmClip pcm;
};

// The first `longest` of `clip`, cut at a whole block of samples.
PcmClip atMost(const PcmClip& clip, std::chrono::milliseconds longest) {
    const WAVEFORMATEX& format = clip.waveFormat();
    const auto limit =
        static_cast<std::size_t>(format.nAvgBytesPerSec) * static_cast<std::size_t>(longest.count()) / 1000;
    if (!clip.samples || clip.samples->size() <= limit || format.nBlockAlign == 0)
        return clip;
    PcmClip cut = clip;
    const std::size_t bytes = limit - limit % format.nBlockAlign;
    cut.samples = std::make_shared<const std::vector<char>>(
        clip.samples->begin(), clip.samples->begin() + static_cast<std::ptrdiff_t>(bytes));
    return cut;
}

} // namespace

bool WaveOutSound::ready() {
    // Each clip is silence until something of it is heard.
    lastOutcome_ = Outcome::Silent;
    return !endRequested();
}

SoundBackend::Opened WaveOutSound::open(const std::string& path) {
    WaveFileResult file = readWaveFile(widen(path));
    switch (file.status) {
    case WaveFileResult::Status::Missing:
        return {ClipStatus::Missing, nullptr};
    case WaveFileResult::Status::Unplayable:
        return {ClipStatus::Unplayable, nullptr};
    case WaveFileResult::Status::Decoded:
        break;
    }
    return {ClipStatus::Ready, std::make_unique<DecodedClip>(std::move(file.clip))};
}

void WaveOutSound::play(Clip& clip, std::chrono::milliseconds longest) {
    stopPhraseEnd(); // the phrase goes on: this clip follows the last one without a gap
    std::lock_guard lock(mutex_);
    if (device_.play(atMost(static_cast<DecodedClip&>(clip).pcm, longest)))
        lastOutcome_ = Outcome::Played;
}

void WaveOutSound::playDefaultSound() {
    const std::optional<std::wstring> bell = defaultSoundFile();
    if (!bell)
        return;
    const WaveFileResult file = readWaveFile(*bell);
    stopPhraseEnd();
    std::lock_guard lock(mutex_);
    if (file.status == WaveFileResult::Status::Decoded && device_.play(file.clip))
        lastOutcome_ = Outcome::DefaultSound;
}

void WaveOutSound::prepare(const std::string& path) {
    static const bool wanted = [] {
        wchar_t value[8] = {};
        const DWORD length = GetEnvironmentVariableW(L"PELMAR_SOUND_PREPARE", value, 8);
        return !(length == 3 && lstrcmpiW(value, L"off") == 0);
    }();
    if (!wanted || endRequested())
        return;
    WaveFileResult file = readWaveFile(widen(path));
    if (file.status == WaveFileResult::Status::Missing)
        if (const std::optional<std::wstring> bell = defaultSoundFile())
            file = readWaveFile(*bell);
    if (file.status != WaveFileResult::Status::Decoded || !prepareWork_)
        return;
    {
        std::lock_guard lock(mutex_);
        formatToPrepare_ = std::move(file.clip.format);
    }
    SubmitThreadpoolWork(prepareWork_);
}

void CALLBACK WaveOutSound::prepareWork(PTP_CALLBACK_INSTANCE, void* self, PTP_WORK) {
    auto* sound = static_cast<WaveOutSound*>(self);
    std::lock_guard lock(sound->mutex_);
    const std::vector<unsigned char> format = std::exchange(sound->formatToPrepare_, {});
    if (!format.empty() && !endRequested() && sound->device_.prepare(format)) {
        // Open until the minute: the idle close counts from now.
        sound->lastPlayEnd_ = GetTickCount64();
        sound->armIdleClose();
    }
}

void WaveOutSound::idle() {
    std::lock_guard lock(mutex_);
    lastPlayEnd_ = GetTickCount64();
    armIdleClose();
    armPhraseEnd();
}

// USER_TIMER_MINIMUM (10 ms) and the timer's resolution still leave well within the
// WaveOutDevice::kTailMs that is queued when a clip returns.
void WaveOutSound::armPhraseEnd() {
    stopPhraseEnd();
    phraseEndTimer_ = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &WaveOutSound::phraseEnded);
    if (phraseEndTimer_)
        phraseEndOwner = this;
}

void WaveOutSound::stopPhraseEnd() {
    if (!phraseEndTimer_)
        return;
    KillTimer(nullptr, phraseEndTimer_);
    phraseEndTimer_ = 0;
    phraseEndOwner = nullptr;
}

void CALLBACK WaveOutSound::phraseEnded(HWND, UINT, UINT_PTR id, DWORD) {
    WaveOutSound* sound = phraseEndOwner;
    if (!sound || sound->phraseEndTimer_ != id) {
        KillTimer(nullptr, id);
        return;
    }
    sound->stopPhraseEnd();
    std::lock_guard lock(sound->mutex_);
    sound->device_.queueSilence(kPhraseEndSilenceMs);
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
