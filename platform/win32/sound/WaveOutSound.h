// SPDX-License-Identifier: MIT
#pragma once
// Playback of decoded WAV files on the system's wave-out device, gapless across clips.

#include "platform/shared/ClipPlayer.h"
#include "platform/win32/sound/WaveOutDevice.h"

#include <mutex>
#include <string>
#include <vector>

namespace platform::win32 {

/// The sound backend for Windows. A clip is played to its end (all but the device's last
/// WaveOutDevice::kTailMs, which the next clip follows without a gap); no wait is longer than
/// the clip plus WaveOutDevice::kWaitMarginMs. The default sound is the file of
/// SND_ALIAS_SYSTEMDEFAULT, played the same way, or nothing when the scheme has none. Every clip
/// is read afresh.
///
/// The device stays open between clips and is closed kIdleCloseMs after the last one, from a
/// thread-pool timer, so that an idle clock holds no audio stream.
class WaveOutSound final : public SoundBackend {
public:
    static constexpr DWORD kIdleCloseMs = 3000;
    /// Silence behind a phrase, queued once the thread is back in its message loop after the
    /// last clip (the clips of a phrase follow each other without a pause in between).
    static constexpr DWORD kPhraseEndSilenceMs = 50;

    WaveOutSound();
    ~WaveOutSound() override;

    /// False once the program is ending: the rest of a phrase is not played then.
    bool ready() override;
    /// `path` is UTF-8.
    Opened open(const std::string& path) override;
    void play(Clip& clip, std::chrono::milliseconds longest) override;
    void playDefaultSound() override;
    /// Opens the device in the format of `path` (or of the default sound where it is missing),
    /// and keeps it open kIdleCloseMs from now. The opening itself is done by a thread of the
    /// pool, so that the window never waits for it (Wine's first open in a process has taken
    /// seconds); a clip that comes meanwhile waits for it instead. PELMAR_SOUND_PREPARE=off in
    /// the environment leaves this out (to compare the two ways).
    void prepare(const std::string& path) override;
    void idle() override;

    enum class Outcome { Played, DefaultSound, Silent };
    /// What was heard for the latest clip, for the tests.
    Outcome lastOutcome() const { return lastOutcome_; }

private:
    static void CALLBACK idleTimerFired(void* self, BOOLEAN);
    static void CALLBACK prepareWork(PTP_CALLBACK_INSTANCE, void* self, PTP_WORK);
    static void CALLBACK phraseEnded(HWND, UINT, UINT_PTR id, DWORD);
    void armIdleClose();
    void armPhraseEnd();
    void stopPhraseEnd();

    std::mutex mutex_; ///< the device is used by the clips and by the idle timer's thread
    WaveOutDevice device_;
    HANDLE idleTimer_ = nullptr;
    PTP_WORK prepareWork_ = nullptr;
    std::vector<unsigned char> formatToPrepare_; ///< under mutex_
    UINT_PTR phraseEndTimer_ = 0;                ///< a thread timer: it fires only from the message loop
    ULONGLONG lastPlayEnd_ = 0;
    Outcome lastOutcome_ = Outcome::Silent;
};

} // namespace platform::win32
