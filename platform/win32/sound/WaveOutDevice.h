// SPDX-License-Identifier: MIT
#pragma once
// One wave-out device kept open across clips, so that the clips of a phrase follow each other
// with no gap: each clip's buffers are queued right behind the previous clip's last one.

#include "platform/win32/sound/WaveFile.h"

#include <list>
#include <vector>
#include <windows.h>
// These need windows.h before them.
#include <mmsystem.h>

namespace platform::win32 {

class WaveOutDevice {
public:
    /// The end of a clip that is still queued when play() returns: it keeps the device fed
    /// while the caller picks the next clip, and is short enough to pass for the clip's end.
    static constexpr DWORD kTailMs = 60;
    /// How long a wait for the device may run beyond the sound it has been given.
    static constexpr DWORD kWaitMarginMs = 1000;

    WaveOutDevice();
    ~WaveOutDevice();
    WaveOutDevice(const WaveOutDevice&) = delete;
    WaveOutDevice& operator=(const WaveOutDevice&) = delete;

    /// Queues `clip` and returns once all of it but its last kTailMs has been played. Opens the
    /// device for the clip's format, or reopens it when the format differs from the last clip's
    /// (after the last clip has ended). False when the device cannot be opened or takes longer
    /// than the clip's length plus kWaitMarginMs, or when the program's end is requested while it
    /// waits (the sound stops at once); the device is closed then, and the next play opens it
    /// afresh. While it waits, the thread still answers what is sent to it (waitAnswering).
    bool play(const PcmClip& clip);
    /// Opens the device for `format` ahead of a clip in it, so that the clip's sound starts at
    /// once: nothing to do when it is open in that format already, and nothing while it still
    /// plays another format (the clip reopens it then). False when it cannot be opened.
    bool prepare(const std::vector<unsigned char>& format);
    /// Queues `ms` of silence behind what is queued, without waiting: once nothing more follows,
    /// what a driver drops of a stream that runs dry is silence, not the end of the last clip.
    /// Nothing when the device is closed or has played all it had.
    void queueSilence(DWORD ms);
    /// Waits, at most the queued sound's length plus kWaitMarginMs (or until the program's end is
    /// requested), until nothing is queued.
    void drain();
    /// Drains and closes the device; the next play() opens it again.
    void close();
    bool isOpen() const { return device_ != nullptr; }

private:
    struct Block {
        WAVEHDR header{};
        std::shared_ptr<const std::vector<char>> samples; ///< keeps the bytes alive while queued
    };

    bool open(const std::vector<unsigned char>& format);
    bool queue(Block& block);
    bool done(const Block& block) const { return (block.header.dwFlags & WHDR_DONE) != 0; }
    /// Gives back the buffers the device has finished with.
    void reclaim();
    /// Waits until `finished()` or `deadline` (GetTickCount64); false on the deadline.
    template <typename Finished> bool waitUntil(ULONGLONG deadline, Finished finished);
    /// Stops whatever plays, gives every buffer back and closes the device.
    void abandon();
    DWORD queuedMs() const;

    HWAVEOUT device_ = nullptr;
    HANDLE blockDone_ = nullptr; ///< set by the device each time a buffer is finished
    std::vector<unsigned char> format_;
    std::list<Block> queued_; ///< a list: the device holds pointers to the headers
};

} // namespace platform::win32
