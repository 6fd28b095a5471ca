// SPDX-License-Identifier: MIT
#pragma once
// One playback stream of one sample format, handed its sound well ahead of what is heard.

#include "platform/qt/sound/PulseConnection.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <pulse/stream.h>
#include <vector>

namespace platform {

/// A stream kept between the clips of a phrase and the phrases that follow closely. It holds a
/// few hundred ms of sound ahead of the listener, so that a machine too busy to run the program
/// for a while leaves no hole; where a sound ends is read from the stream's own clock (the
/// server's timing reports, interpolated). Every wait is bounded, like the connection's.
/// A method that returns false has found the server failed or stalled: `failure()` says where,
/// and the caller gives the connection up.
class PulseStream {
public:
    using Clock = PulseConnection::Clock;

    /// Connects a stream of `spec`; null when the server refused it or it was not ready by
    /// `deadline`.
    static std::unique_ptr<PulseStream> open(PulseConnection& connection, const pa_sample_spec& spec,
                                             Clock::time_point deadline);
    /// Never blocks: what it still holds is dropped, no longer heard.
    ~PulseStream();
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    const pa_sample_spec& spec() const { return spec_; }
    bool ready() const;
    Clock::time_point lastUse() const { return lastUse_; }
    /// Some of what it was handed is still to be heard (it has not run dry since).
    bool holdsSound() const { return written_ > 0 && underflowAt_ < written_; }
    const char* failure() const { return failure_; }

    /// Made ready for a sound due within a second: until that sound the server mixes little
    /// ahead, and the sound is heard that much sooner. Waited for: a request still queued when
    /// the sound is written would reach the server with it, too late.
    bool startSoon(Clock::time_point deadline);
    /// Hands `count` frames over, waiting for room as the server takes what it holds.
    bool write(const float* frames, std::size_t count, Clock::time_point deadline);
    /// Returns once all it was handed has been heard but the last `lead`; starts playback that
    /// the server still holds back to fill its buffer (a short sound never fills it).
    bool awaitEnd(std::chrono::microseconds lead, Clock::time_point deadline);
    /// Returns once the server says all it was handed has been played (its latency reports do
    /// not reach zero on every server).
    bool drain(Clock::time_point deadline);
    /// How long before the end of what it holds a clip's call may return, so that the next clip,
    /// appended then, follows without a gap: more than the server takes at once (PipeWire takes
    /// blocks of up to its quantum), plus what it has mixed ahead, plus room for a busy machine.
    std::chrono::microseconds lead() const;
    /// Silence behind what it holds, once nothing more follows: a stream that runs dry loses the
    /// samples of its last, partly filled period on some servers (PipeWire 0.3's pulse server),
    /// and what it loses is then silence.
    void padTail();
    /// The length of that silence: more than such a period.
    std::chrono::microseconds tailPad() const;

private:
    PulseStream(PulseConnection& connection, const pa_sample_spec& spec);
    bool healthy() const;
    bool fail(const char* what);
    std::size_t bytesFor(std::chrono::microseconds time) const;
    std::chrono::microseconds timeOf(std::size_t bytes) const;
    pa_operation* setLatency(std::chrono::microseconds latency);
    void askForTiming();
    std::optional<std::chrono::microseconds> leftToHear() const;

    static void onUnderflow(pa_stream* stream, void* self);
    static void onStarted(pa_stream* stream, void* self);

    PulseConnection& connection_;
    pa_sample_spec spec_;
    pa_stream* stream_ = nullptr;
    std::int64_t written_ = 0;      // bytes handed over: the stream's write index
    std::int64_t underflowAt_ = -1; // write index at the latest underflow
    std::int64_t triggeredAt_ = -1; // write index at the latest trigger
    bool playing_ = false;          // false while the server prebuffers
    bool startsSoon_ = false;       // at a low latency until its first sound
    bool timingStale_ = true;       // the latest timing report predates a start or an underflow
    pa_operation* timing_ = nullptr;
    std::optional<Clock::time_point> reported_; // when the latest timing report came
    Clock::time_point lastUse_ = Clock::now();
    const char* failure_ = "";
    std::vector<std::uint8_t> silence_;
};

} // namespace platform
