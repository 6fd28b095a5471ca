// SPDX-License-Identifier: MIT
#include "platform/win32/sound/WaveOutDevice.h"

#include "platform/win32/app/EndRequest.h"

#include <algorithm>

namespace platform::win32 {
namespace {

// Buffers of this length: small enough that the wait for the end of a clip is fine-grained,
// large enough that the device is never starved between two of them.
constexpr DWORD kBlockMs = 100;
// The device's "done" signal is the normal wake-up; this only bounds a missed one.
constexpr DWORD kPollMs = 20;

std::size_t bytesFor(const WAVEFORMATEX& format, DWORD ms) {
    const std::size_t bytes = static_cast<std::size_t>(format.nAvgBytesPerSec) * ms / 1000;
    const std::size_t aligned = bytes - bytes % format.nBlockAlign;
    return std::max<std::size_t>(aligned, format.nBlockAlign);
}

} // namespace

WaveOutDevice::WaveOutDevice() : blockDone_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

WaveOutDevice::~WaveOutDevice() {
    close();
    if (blockDone_)
        CloseHandle(blockDone_);
}

bool WaveOutDevice::open(const std::vector<unsigned char>& format) {
    const auto* wave = reinterpret_cast<const WAVEFORMATEX*>(format.data());
    // The mapper takes the system's chosen output and converts for it where the device cannot.
    if (waveOutOpen(&device_, WAVE_MAPPER, wave, reinterpret_cast<DWORD_PTR>(blockDone_), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        device_ = nullptr;
        return false;
    }
    format_ = format;
    return true;
}

bool WaveOutDevice::queue(Block& block) {
    if (waveOutPrepareHeader(device_, &block.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
        return false;
    if (waveOutWrite(device_, &block.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(device_, &block.header, sizeof(WAVEHDR));
        block.header.dwFlags = 0;
        return false;
    }
    return true;
}

void WaveOutDevice::reclaim() {
    for (auto it = queued_.begin(); it != queued_.end();) {
        if (!done(*it))
            break; // the device finishes buffers in order
        waveOutUnprepareHeader(device_, &it->header, sizeof(WAVEHDR));
        it = queued_.erase(it);
    }
}

template <typename Finished> bool WaveOutDevice::waitUntil(ULONGLONG deadline, Finished finished) {
    // The program's end cuts the clip short: the session may end, or the user closed it. The
    // device is let go of inside the request, before the session's end can end the process
    // from outside (under Wine, ended in the middle of the device's own threads' work, it once
    // died of a segmentation fault); the caller's abandon() then finds nothing left to do.
    const std::function<void()> stop = [this] { abandon(); };
    while (!finished()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        if (!waitAnswering(blockDone_, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, kPollMs)),
                           stop))
            return false;
    }
    return true;
}

DWORD WaveOutDevice::queuedMs() const {
    if (format_.empty())
        return 0;
    const auto& wave = *reinterpret_cast<const WAVEFORMATEX*>(format_.data());
    unsigned long long bytes = 0;
    for (const Block& block : queued_)
        if (!done(block))
            bytes += block.header.dwBufferLength;
    return static_cast<DWORD>(bytes * 1000 / wave.nAvgBytesPerSec + 1);
}

bool WaveOutDevice::play(const PcmClip& clip) {
    if (!clip.samples || clip.samples->empty())
        return true;
    if (device_ && clip.format != format_)
        close();
    if (!device_ && !open(clip.format))
        return false;
    reclaim();
    // What is still queued of the clip before plays first.
    const ULONGLONG deadline = GetTickCount64() + queuedMs() + clip.durationMs() + kWaitMarginMs;

    const WAVEFORMATEX& format = clip.waveFormat();
    const std::size_t total = clip.samples->size();
    const std::size_t tail = std::min(total, bytesFor(format, kTailMs));
    const std::size_t blockBytes = bytesFor(format, kBlockMs);
    std::vector<Block*> body;
    for (std::size_t at = 0; at < total;) {
        const bool isTail = at >= total - tail;
        const std::size_t length = isTail ? total - at : std::min(blockBytes, total - tail - at);
        Block& block = queued_.emplace_back();
        block.samples = clip.samples;
        block.header.lpData = const_cast<char*>(clip.samples->data() + at);
        block.header.dwBufferLength = static_cast<DWORD>(length);
        if (!queue(block)) {
            queued_.pop_back();
            abandon();
            return false;
        }
        if (!isTail)
            body.push_back(&block);
        at += length;
    }
    const bool played = waitUntil(deadline, [&] {
        return std::all_of(body.begin(), body.end(), [this](const Block* block) { return done(*block); });
    });
    if (!played) {
        abandon();
        return false;
    }
    reclaim();
    return true;
}

bool WaveOutDevice::prepare(const std::vector<unsigned char>& format) {
    if (format.size() < sizeof(WAVEFORMATEX))
        return false;
    if (device_) {
        reclaim();
        if (format == format_)
            return true;
        if (!queued_.empty())
            return false;
        close();
    }
    return open(format);
}

void WaveOutDevice::queueSilence(DWORD ms) {
    if (!device_ || format_.empty())
        return;
    reclaim();
    if (queued_.empty())
        return; // it has run dry already
    const auto& format = *reinterpret_cast<const WAVEFORMATEX*>(format_.data());
    // The device plays PCM (compressed clips are decoded first); 8-bit samples are unsigned.
    const char zero = format.wBitsPerSample == 8 ? static_cast<char>(0x80) : 0;
    Block& block = queued_.emplace_back();
    block.samples = std::make_shared<const std::vector<char>>(bytesFor(format, ms), zero);
    block.header.lpData = const_cast<char*>(block.samples->data());
    block.header.dwBufferLength = static_cast<DWORD>(block.samples->size());
    if (!queue(block))
        queued_.pop_back();
}

void WaveOutDevice::drain() {
    if (!device_)
        return;
    const ULONGLONG deadline = GetTickCount64() + queuedMs() + kWaitMarginMs;
    if (!waitUntil(deadline, [this] {
            return std::all_of(queued_.begin(), queued_.end(), [this](const Block& b) { return done(b); });
        }))
        abandon();
    reclaim();
}

void WaveOutDevice::close() {
    if (!device_)
        return;
    drain();
    if (device_) {
        waveOutClose(device_);
        device_ = nullptr;
    }
    format_.clear();
}

void WaveOutDevice::abandon() {
    if (!device_)
        return;
    // Reset hands every queued buffer back marked done, so they can all be unprepared.
    waveOutReset(device_);
    for (Block& block : queued_)
        waveOutUnprepareHeader(device_, &block.header, sizeof(WAVEHDR));
    queued_.clear();
    waveOutClose(device_);
    device_ = nullptr;
    format_.clear();
}

} // namespace platform::win32
