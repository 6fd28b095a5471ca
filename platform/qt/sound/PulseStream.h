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

namespace platform::qt {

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
    /// Returns once all it was handed has been heard but the last lead (see below); starts
    /// playback that the server still holds back to fill its buffer (a short sound never fills
    /// it).
    bool awaitLead(Clock::time_point deadline) { return awaitLeft(std::nullopt, deadline); }
    /// Returns once the server says all it was handed has been played: its latency reports do
    /// not reach zero on every server, and PipeWire's leave its quantum out.
    bool drain(Clock::time_point deadline);
    /// `length` of silence behind what it holds, once nothing more follows: a stream that runs
    /// dry loses the samples of its last, partly filled period on some servers (PipeWire 0.3's
    /// pulse server), and what it loses is then silence.
    void padTail(std::chrono::microseconds length);
    /// Silence enough for that: more than the server's period, which PipeWire's minimum request
    /// is never below (its quantum, up to 43 ms by default).
    std::chrono::microseconds tailPad() const;
    /// Returns once what it holds has been heard but the last `left` (by the stream's clock);
    /// for the end of a phrase, whose silence is still to play then.
    bool awaitLeft(std::chrono::microseconds left, Clock::time_point deadline);

private:
    PulseStream(PulseConnection& connection, const pa_sample_spec& spec);
    bool healthy() const;
    bool fail(const char* what);
    std::size_t bytesFor(std::chrono::microseconds time) const;
    std::chrono::microseconds timeOf(std::size_t bytes) const;
    pa_operation* setLatency(std::chrono::microseconds latency);
    void askForTiming();
    std::optional<std::chrono::microseconds> leftToHear() const;
    std::chrono::microseconds lead();
    bool awaitLeft(std::optional<std::chrono::microseconds> left, Clock::time_point deadline);

    static void onUnderflow(pa_stream* stream, void* self);
    static void onStarted(pa_stream* stream, void* self);

    PulseConnection& connection_;
    pa_sample_spec spec_;
    pa_stream* stream_ = nullptr;
    std::int64_t written_ = 0;      // bytes handed over: the stream's write index
    std::int64_t underflowAt_ = -1; // write index at the latest underflow
    bool playing_ = false;          // false while the server prebuffers
    bool triggered_ = false;        // started by us since it last stopped
    bool ranDry_ = false;           // it has run dry, and nothing was written since
    bool startsSoon_ = false;       // at a low latency until its first sound
    bool timingStale_ = true;       // the latest timing report predates a start or an underflow
    pa_operation* timing_ = nullptr;
    std::int64_t reportCovers_ = -1;            // write index when the latest report was asked for
    std::optional<Clock::time_point> reported_; // when the latest timing report came
    Clock::time_point lastUse_ = Clock::now();
    std::chrono::microseconds lead_{0}; // the largest lead its reports have called for
    const char* failure_ = "";
    std::vector<std::uint8_t> silence_;
};

} // namespace platform::qt
