// SPDX-License-Identifier: MIT
#include "platform/qt/sound/PulseStream.h"

#include "platform/qt/sound/SoundLog.h"

#include <algorithm>
#include <pulse/channelmap.h>
#include <pulse/error.h>
#include <utility>

namespace platform::qt {
namespace {

using namespace std::chrono_literals;

// Sound kept ahead of the listener: a few hundred ms, so that the program may be held up that
// long (a busy machine, a slow disk) without a hole in what is heard. The server grants somewhat
// less (PulseAudio 50 ms less, PipeWire about half).
constexpr auto kBuffer = 400ms;
// The server asks for more once this much has been played, and not in smaller pieces: each ask
// wakes the program, so not too often; it still keeps the buffer nearly full.
constexpr auto kRequest = 50ms;
// A stream made ready ahead of a due sound asks for this until the sound: the server mixes that
// far ahead of time, and a stream that starts is heard after what has been mixed already.
constexpr auto kStartLatency = 5ms;
// Later than this behind the expected progress, the server counts as stalled.
constexpr auto kStall = 500ms;
// What the lead keeps beyond the server's own pieces: the time the program may need to wake up,
// open the next clip and hand it over while the machine is busy.
constexpr auto kWakeRoom = 40ms;
// The silence behind a phrase at least (see padTail).
constexpr auto kTailPad = 30ms;
// A timing report older than this is asked afresh before an end is read from it: interpolated
// over a longer time, the server's clock and ours may have drifted apart.
constexpr auto kTimingAge = 1s;

pa_buffer_attr bufferAttr(std::size_t tlength, std::size_t minreq) {
    constexpr auto kDefault = static_cast<std::uint32_t>(-1);
    return {kDefault, static_cast<std::uint32_t>(tlength), kDefault,
            minreq ? static_cast<std::uint32_t>(minreq) : kDefault, kDefault};
}

} // namespace

PulseStream::PulseStream(PulseConnection& connection, const pa_sample_spec& spec)
    : connection_(connection), spec_(spec) {}

std::unique_ptr<PulseStream> PulseStream::open(PulseConnection& connection, const pa_sample_spec& spec,
                                               Clock::time_point deadline) {
    pa_channel_map map;
    if (!pa_channel_map_init_extend(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT)) {
        return nullptr;
    }
    std::unique_ptr<PulseStream> made(new PulseStream(connection, spec));
    made->stream_ = pa_stream_new(connection.context(), "Clip", &spec, &map);
    if (!made->stream_) {
        return nullptr;
    }
    pa_stream_set_underflow_callback(made->stream_, &PulseStream::onUnderflow, made.get());
    pa_stream_set_started_callback(made->stream_, &PulseStream::onStarted, made.get());
    const pa_buffer_attr attr = bufferAttr(made->bytesFor(kBuffer), made->bytesFor(kRequest));
    // No automatic timing updates: they would ask the server after every write. The end of a
    // sound is read from one fresh report, interpolated.
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING);
    if (pa_stream_connect_playback(made->stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        return nullptr;
    }
    while (pa_stream_get_state(made->stream_) != PA_STREAM_READY) {
        if (!connection.wait(deadline, deadline) || !made->healthy()) {
            return nullptr;
        }
    }
    return made;
}

PulseStream::~PulseStream() {
    if (timing_) {
        pa_operation_cancel(timing_);
        pa_operation_unref(timing_);
    }
    if (stream_) {
        pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        pa_stream_set_started_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
}

bool PulseStream::ready() const {
    return connection_.good() && pa_stream_get_state(stream_) == PA_STREAM_READY;
}

bool PulseStream::healthy() const {
    return connection_.good() && PA_STREAM_IS_GOOD(pa_stream_get_state(stream_));
}

bool PulseStream::fail(const char* what) {
    failure_ = what;
    return false;
}

std::size_t PulseStream::bytesFor(std::chrono::microseconds time) const {
    return pa_usec_to_bytes(static_cast<pa_usec_t>(time.count()), &spec_);
}

std::chrono::microseconds PulseStream::timeOf(std::size_t bytes) const {
    return std::chrono::microseconds(pa_bytes_to_usec(bytes, &spec_));
}

pa_operation* PulseStream::setLatency(std::chrono::microseconds latency) {
    const pa_buffer_attr attr = bufferAttr(bytesFor(latency), latency < kRequest ? 0 : bytesFor(kRequest));
    return pa_stream_set_buffer_attr(stream_, &attr, nullptr, nullptr);
}

bool PulseStream::startSoon(Clock::time_point deadline) {
    if (startsSoon_) {
        return true;
    }
    if (!connection_.completed(setLatency(kStartLatency), deadline, [this] { return healthy(); })) {
        return fail("latency");
    }
    startsSoon_ = true;
    return true;
}

bool PulseStream::write(const float* frames, std::size_t count, Clock::time_point deadline) {
    // A stream that has run dry: not every server says so (PipeWire's does not), and the report
    // from before, interpolated, would say the new sound was over too.
    if (const auto left = leftToHear(); !left || *left <= std::chrono::microseconds{0}) {
        timingStale_ = true;
    }
    const std::size_t frameBytes = pa_frame_size(&spec_);
    const auto* data = reinterpret_cast<const std::uint8_t*>(frames);
    std::size_t pending = count * frameBytes;
    auto progress = Clock::now();
    while (pending > 0) {
        const std::size_t writable = pa_stream_writable_size(stream_);
        if (writable == static_cast<std::size_t>(-1)) {
            return fail("writable size");
        }
        // A stream made ready ahead takes a full buffer at once, then goes back to its usual size.
        const std::size_t wanted = startsSoon_ ? std::max(writable, bytesFor(kBuffer)) : writable;
        const std::size_t bytes = std::min(pending, wanted - wanted % frameBytes);
        if (bytes == 0) {
            // A playing server asks for more every kRequest or so; one that does not has stalled.
            const auto stalled = progress + kStall;
            if (Clock::now() >= stalled) {
                return fail("the server stopped asking for data");
            }
            if (!connection_.wait(std::min(stalled, deadline), deadline) || !healthy()) {
                return fail("waiting to write");
            }
            continue;
        }
        if (pa_stream_write(stream_, data, bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            return fail("write");
        }
        if (startsSoon_) {
            // Nothing waits for this one: the server takes it in its own time.
            if (pa_operation* op = setLatency(kBuffer)) {
                pa_operation_unref(op);
            }
            startsSoon_ = false;
        }
        progress = Clock::now();
        ranDry_ = false;
        written_ += static_cast<std::int64_t>(bytes);
        data += bytes;
        pending -= bytes;
    }
    lastUse_ = Clock::now();
    return true;
}

// Read from the latest report as libpulse would interpolate it, but on the monotonic clock (the
// wall clock may jump, or run faster in a test) and without holding it to what was read before
// (after an underrun that would keep it at the old end).
std::optional<std::chrono::microseconds> PulseStream::leftToHear() const {
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    if (!timing || !reported_ || (timing_ && pa_operation_get_state(timing_) == PA_OPERATION_RUNNING)) {
        return std::nullopt;
    }
    auto heard = timeOf(static_cast<std::size_t>(std::max<std::int64_t>(timing->read_index, 0))) +
                 std::chrono::microseconds(timing->transport_usec) -
                 std::chrono::microseconds(timing->sink_usec);
    if (timing->playing) {
        heard += std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - *reported_);
    }
    return timeOf(static_cast<std::size_t>(written_)) - heard;
}

// One report at a time, and only where the one there is too old to read an end from.
void PulseStream::askForTiming() {
    if (timing_) {
        if (pa_operation_get_state(timing_) == PA_OPERATION_RUNNING) {
            return;
        }
        pa_operation_unref(std::exchange(timing_, nullptr));
    }
    if (!timingStale_ && reported_ && Clock::now() - *reported_ < kTimingAge) {
        return;
    }
    timingStale_ = false;
    reportCovers_ = written_;
    timing_ = pa_stream_update_timing_info(
        stream_,
        [](pa_stream*, int success, void* self) {
            if (success) {
                static_cast<PulseStream*>(self)->reported_ = Clock::now();
            }
        },
        this);
}

bool PulseStream::awaitLeft(std::chrono::microseconds left, Clock::time_point deadline) {
    return awaitLeft(std::optional(left), deadline);
}

bool PulseStream::awaitLeft(std::optional<std::chrono::microseconds> until, Clock::time_point deadline) {
    const std::int64_t end = written_;
    const auto entered = Clock::now();
    auto limit = deadline; // tightened once the time left is known
    bool estimated = false;
    for (;;) {
        // Ran dry after our last byte: the rest, if any, is in the device's own buffer. (Where it
        // ran dry short of it, the server dropped that part, PipeWire its last partial period.)
        if (underflowAt_ >= end || ranDry_) {
            return true;
        }
        // Data below the server's prebuffer level (a short clip, or the end after an underrun
        // or a drain) would otherwise wait for more. Only where a report of all that was handed
        // over says so, and once per stop: PipeWire leaves a hole in a stream that plays already
        // at each trigger, and one that has started by itself may not have said so yet.
        if (!playing_ && !triggered_) {
            const bool reported =
                reported_ && (!timing_ || pa_operation_get_state(timing_) != PA_OPERATION_RUNNING);
            const pa_timing_info* timing = reported ? pa_stream_get_timing_info(stream_) : nullptr;
            if (timing && reportCovers_ == written_) {
                if (timing->playing) {
                    playing_ = true;
                } else if (pa_operation* op = pa_stream_trigger(stream_, nullptr, nullptr)) {
                    pa_operation_unref(op);
                    triggered_ = true;
                    timingStale_ = true;
                }
            } else {
                timingStale_ = true;
            }
        }
        askForTiming();
        auto wake = Clock::now() + 5ms; // until a report has come
        if (const std::optional<std::chrono::microseconds> left = leftToHear()) {
            const std::chrono::microseconds lead = until ? *until : this->lead();
            if (*left <= lead) {
                return true;
            }
            if (!estimated) {
                limit = std::min(deadline, entered + *left + kStall);
                estimated = true;
            }
            // Woken earlier by the server's asks, the start or an underflow, which may change it.
            wake = Clock::now() + (*left - lead);
        }
        if (Clock::now() >= limit) {
            return fail("the server stopped playing");
        }
        if (!connection_.wait(std::min(wake, limit), limit) || !healthy()) {
            return fail("waiting for the end");
        }
    }
}

bool PulseStream::drain(Clock::time_point deadline) {
    if (!connection_.completed(pa_stream_drain(stream_, nullptr, nullptr), deadline,
                               [this] { return healthy(); })) {
        return fail("drain");
    }
    // Drained, the server holds the stream back to fill its buffer again, and says nothing of it.
    playing_ = false;
    triggered_ = false;
    timingStale_ = true;
    return true;
}

// More than the server takes at once (PipeWire takes blocks of its quantum, and asks for no
// less), plus what it has mixed ahead, plus room for a busy machine; never less than it was on
// this stream before, so that the clips' calls keep their length.
std::chrono::microseconds PulseStream::lead() {
    std::chrono::microseconds piece = kRequest;
    if (const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream_)) {
        piece = std::max(piece, timeOf(attr->minreq));
    }
    std::chrono::microseconds mixed{0};
    if (const pa_timing_info* timing = pa_stream_get_timing_info(stream_)) {
        mixed = std::chrono::microseconds(timing->sink_usec);
    }
    lead_ = std::max(lead_, piece + mixed + kWakeRoom);
    return lead_;
}

std::chrono::microseconds PulseStream::tailPad() const {
    const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream_);
    return std::max<std::chrono::microseconds>(kTailPad, attr ? timeOf(attr->minreq) : kTailPad);
}

void PulseStream::padTail(std::chrono::microseconds length) {
    if (!healthy() || !holdsSound()) {
        return; // it has run dry already
    }
    const std::size_t frameBytes = pa_frame_size(&spec_);
    std::size_t bytes = bytesFor(length);
    bytes -= bytes % frameBytes;
    silence_.assign(bytes, 0); // zero is silence in the float format every stream uses
    if (bytes == 0 || pa_stream_write(stream_, silence_.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
        return;
    }
    ranDry_ = false;
    written_ += static_cast<std::int64_t>(bytes);
    connection_.pump(); // hand it over now, not with the next sound
}

void PulseStream::onUnderflow(pa_stream* stream, void* self) {
    auto* s = static_cast<PulseStream*>(self);
    s->playing_ = false;
    s->triggered_ = false;
    s->ranDry_ = true;
    s->timingStale_ = true;
    const std::int64_t at = pa_stream_get_underflow_index(stream);
    // Servers that do not say where it ran dry: all that was handed over by now.
    s->underflowAt_ = at >= 0 ? at : s->written_;
}

void PulseStream::onStarted(pa_stream*, void* self) {
    auto* s = static_cast<PulseStream*>(self);
    s->playing_ = true;
    s->timingStale_ = true;
}

} // namespace platform::qt
