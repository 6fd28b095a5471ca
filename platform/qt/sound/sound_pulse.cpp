// SPDX-License-Identifier: MIT
#include "platform/qt/sound/sound_pulse.h"

#include "platform/qt/sound/sound_bell.h"
#include "platform/qt/sound/sound_file.h"
#include "platform/qt/sound/sound_log.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A server that stops answering (SIGSTOP, a hung machine) would block libpulse's own waits for
// ever or for 30 s; each call gives up this long after the sound it has handed over.
constexpr auto kSlack = 1000ms;
// Later than this behind the expected progress, the server counts as stalled.
constexpr auto kStall = 500ms;
// The desktop bell for a missing file takes ~150 ms.
constexpr auto kBellBound = 1500ms;
// Server-side buffering asked for: small, so the end of a clip is known closely; never tiny,
// which servers have been seen to reject.
constexpr auto kTargetLatency = 40ms;
// A call returns when this much of its sound is still queued, so that the next clip is
// appended to the same stream before it runs dry: clips follow each other without a gap.
constexpr auto kLead = 15ms;
// An idle clock holds no connection to the server.
constexpr auto kIdleClose = 1500ms;
// At exit, the last clip's tail is given this long to play out.
constexpr auto kTailBound = 300ms;
constexpr std::size_t kMaxStreams = 3;
constexpr std::size_t kChunkFrames = 4096;

std::chrono::microseconds framesToTime(std::size_t frames, int rate) {
    return std::chrono::microseconds(static_cast<long long>(frames) * 1000000LL / rate);
}

} // namespace

class PulseOutput::Player {
public:
    Player() : loop_(pa_mainloop_new()) {}

    ~Player() {
        delete idleTimer_; // its slots use this object
        finishTails();
        disconnect();
        if (loop_) {
            pa_mainloop_free(loop_);
        }
    }

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void play(const std::string& path) {
        const auto started = Clock::now();
        SoundFile file = SoundFile::open(path);
        switch (file.status()) {
        case SoundFile::Status::Missing:
            bell_.ring(kBellBound);
            return;
        case SoundFile::Status::Unplayable:
            return;
        case SoundFile::Status::Ready:
            break;
        }
        playDecoded(file, started);
        armIdleClose();
    }

private:
    // One playback stream per sample format, kept between clips.
    struct Stream {
        pa_stream* stream = nullptr;
        int rate = 0;
        int channels = 0;
        std::int64_t written = 0;      // bytes handed over: the stream's write index
        std::int64_t underflowAt = -1; // write index at the latest underflow
        std::uint64_t underflows = 0;
        std::uint64_t triggeredAfter = ~std::uint64_t{0};
        bool playing = false; // false while the server prebuffers
        Clock::time_point lastUse;
    };

    void playDecoded(SoundFile& file, Clock::time_point started) {
        const int rate = file.rate();
        const auto channels = static_cast<std::size_t>(file.channels());
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(rate),
                                  static_cast<uint8_t>(std::min<std::size_t>(channels, 255))};
        if (!loop_ || channels > PA_CHANNELS_MAX || !pa_sample_spec_valid(&spec)) {
            qCDebug(lcSound) << "cannot play" << rate << "Hz," << channels << "channels";
            return;
        }
        buffer_.resize(kChunkFrames * channels);
        std::size_t pending = file.read(buffer_.data(), kChunkFrames);
        if (pending == 0) {
            return; // no sound in it
        }
        std::size_t written = 0;
        // The bound follows the sound actually decoded, not what the header claims.
        const auto deadline = [&] { return started + kSlack + framesToTime(written + pending, rate); };

        Stream* stream = streamFor(spec, deadline());
        if (!stream) {
            return;
        }
        const std::size_t frameBytes = pa_frame_size(&spec);
        std::size_t offset = 0; // frames of `buffer_` already written
        auto progress = Clock::now();
        while (pending > 0) {
            const std::size_t writable = pa_stream_writable_size(stream->stream);
            if (writable == static_cast<std::size_t>(-1)) {
                return fail("writable size");
            }
            const std::size_t frames = std::min(pending, writable / frameBytes);
            if (frames == 0) {
                // A playing server asks for more every few ms; one that does not has stalled.
                const auto stalled = progress + kStall;
                if (Clock::now() >= stalled) {
                    return fail("the server stopped asking for data");
                }
                if (!wait(std::min(stalled, deadline()), deadline()) || !healthy(*stream)) {
                    return fail("waiting to write");
                }
                continue;
            }
            if (pa_stream_write(stream->stream, buffer_.data() + offset * channels, frames * frameBytes,
                                nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                return fail("write");
            }
            progress = Clock::now();
            written += frames;
            stream->written += static_cast<std::int64_t>(frames * frameBytes);
            pending -= frames;
            offset += frames;
            if (pending == 0) {
                pending = file.read(buffer_.data(), kChunkFrames);
                offset = 0;
            }
        }
        stream->lastUse = Clock::now();
        awaitEnd(*stream, deadline());
    }

    // Returns once the sound handed over has been heard to its end, less `lead`.
    void awaitEnd(Stream& stream, Clock::time_point deadline, std::chrono::microseconds lead = kLead) {
        const std::int64_t end = stream.written;
        const auto entered = Clock::now();
        auto limit = deadline; // tightened once the time left is known
        bool estimated = false;
        for (;;) {
            // Ran dry after our last byte: the rest, if any, is in the device's own buffer.
            if (stream.underflowAt >= end) {
                return;
            }
            // Data below the server's prebuffer level (a short clip, or the end after an
            // underrun) would otherwise wait for more.
            if (!stream.playing && stream.triggeredAfter != stream.underflows) {
                if (pa_operation* op = pa_stream_trigger(stream.stream, nullptr, nullptr)) {
                    pa_operation_unref(op);
                }
                stream.triggeredAfter = stream.underflows;
            }
            pa_usec_t latency = 0;
            int negative = 0;
            auto wake = Clock::now() + 5ms;
            const int result = pa_stream_get_latency(stream.stream, &latency, &negative);
            if (result == 0) {
                const std::chrono::microseconds left(latency);
                if (negative || left <= lead) {
                    return;
                }
                if (!estimated) {
                    limit = std::min(deadline, entered + left + kStall);
                    estimated = true;
                }
                wake = Clock::now() + (left - lead);
            } else if (result != -PA_ERR_NODATA) {
                return fail("latency");
            }
            if (Clock::now() >= limit) {
                return fail("the server stopped playing");
            }
            if (!wait(std::min(wake, limit), limit) || !healthy(stream)) {
                return fail("waiting for the end");
            }
        }
    }

    // Before the connection goes, lets the streams play out what they hold (briefly: a
    // stalled server must not hold up the program's exit).
    void finishTails() {
        if (!context_ || pa_context_get_state(context_) != PA_CONTEXT_READY) {
            return;
        }
        const auto deadline = Clock::now() + kTailBound;
        for (std::size_t i = 0; i < streams_.size() && context_; ++i) {
            if (pa_stream_get_state(streams_[i]->stream) == PA_STREAM_READY) {
                awaitEnd(*streams_[i], deadline, 0us);
            }
        }
    }

    Stream* streamFor(const pa_sample_spec& spec, Clock::time_point deadline) {
        if (!connected(deadline)) {
            return nullptr;
        }
        const auto found = std::find_if(streams_.begin(), streams_.end(), [&](const auto& s) {
            return s->rate == static_cast<int>(spec.rate) && s->channels == spec.channels;
        });
        if (found != streams_.end()) {
            if (pa_stream_get_state((*found)->stream) == PA_STREAM_READY) {
                return found->get();
            }
            closeStream(found);
        }
        if (streams_.size() >= kMaxStreams) {
            closeStream(std::min_element(streams_.begin(), streams_.end(), [](const auto& a, const auto& b) {
                return a->lastUse < b->lastUse;
            }));
        }
        pa_channel_map map;
        if (!pa_channel_map_init_extend(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT)) {
            return nullptr;
        }
        auto stream = std::make_unique<Stream>();
        stream->rate = static_cast<int>(spec.rate);
        stream->channels = spec.channels;
        stream->stream = pa_stream_new(context_, "Clip", &spec, &map);
        if (!stream->stream) {
            fail("new stream");
            return nullptr;
        }
        pa_stream_set_underflow_callback(stream->stream, &Player::onUnderflow, stream.get());
        pa_stream_set_started_callback(stream->stream, &Player::onStarted, stream.get());
        const auto target = static_cast<uint32_t>(pa_usec_to_bytes(
            static_cast<pa_usec_t>(std::chrono::microseconds(kTargetLatency).count()), &spec));
        const pa_buffer_attr attr{static_cast<uint32_t>(-1), target, static_cast<uint32_t>(-1),
                                  static_cast<uint32_t>(-1), static_cast<uint32_t>(-1)};
        const auto flags = static_cast<pa_stream_flags_t>(
            PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING);
        pa_stream* raw = stream->stream;
        streams_.push_back(std::move(stream));
        if (pa_stream_connect_playback(raw, nullptr, &attr, flags, nullptr, nullptr) < 0) {
            fail("connect stream");
            return nullptr;
        }
        Stream* created = streams_.back().get();
        while (pa_stream_get_state(raw) != PA_STREAM_READY) {
            if (!wait(deadline, deadline) || !healthy(*created)) {
                fail("stream setup");
                return nullptr;
            }
        }
        return created;
    }

    bool connected(Clock::time_point deadline) {
        if (context_) {
            // Take in what arrived while idle: a server that went away shows up here.
            if (!wait(Clock::now(), deadline)) {
                fail("event loop");
                return false;
            }
            const auto state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY) {
                return true;
            }
            if (!PA_CONTEXT_IS_GOOD(state)) {
                disconnect();
            }
        }
        if (!context_) {
            pa_proplist* props = pa_proplist_new();
            pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Pelmar-Clock");
            pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "pelmar-clock");
            pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "pelmar-clock");
            context_ = pa_context_new_with_proplist(pa_mainloop_get_api(loop_), "Pelmar-Clock", props);
            pa_proplist_free(props);
            // Autospawning a server would fork and wait outside of our bound.
            if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
                fail("connect");
                return false;
            }
        }
        for (;;) {
            const auto state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY) {
                return true;
            }
            if (!PA_CONTEXT_IS_GOOD(state) || !wait(deadline, deadline)) {
                fail("no server");
                return false;
            }
        }
    }

    // One round of the server's event loop: sleeps until an event or `wake`. False once
    // `deadline` has passed or the loop fails.
    bool wait(Clock::time_point wake, Clock::time_point deadline) {
        const auto now = Clock::now();
        if (now > deadline) {
            return false;
        }
        const auto usec =
            std::chrono::duration_cast<std::chrono::microseconds>(std::max(wake - now, Clock::duration{}));
        const int timeout = static_cast<int>(std::min<long long>(usec.count(), 1000000));
        return pa_mainloop_prepare(loop_, timeout) >= 0 && pa_mainloop_poll(loop_) >= 0 &&
               pa_mainloop_dispatch(loop_) >= 0;
    }

    bool healthy(const Stream& stream) const {
        return context_ && PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) &&
               PA_STREAM_IS_GOOD(pa_stream_get_state(stream.stream));
    }

    void fail(const char* what) {
        qCDebug(lcSound) << "sound server:" << what
                         << "failed:" << (context_ ? pa_strerror(pa_context_errno(context_)) : "no context");
        disconnect();
    }

    void closeStream(std::vector<std::unique_ptr<Stream>>::iterator it) {
        pa_stream* s = (*it)->stream;
        pa_stream_set_underflow_callback(s, nullptr, nullptr);
        pa_stream_set_started_callback(s, nullptr, nullptr);
        pa_stream_disconnect(s);
        pa_stream_unref(s);
        streams_.erase(it);
    }

    // Never blocks: drops the connection and its streams, to be made afresh on the next play.
    void disconnect() {
        while (!streams_.empty()) {
            closeStream(streams_.begin());
        }
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
    }

    void armIdleClose() {
        auto* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread()) {
            return;
        }
        if (!idleTimer_) {
            // Owned by the application, so it goes before the event loop does.
            idleTimer_ = new QTimer(app);
            idleTimer_->setSingleShot(true);
            idleTimer_->setInterval(kIdleClose);
            QObject::connect(idleTimer_, &QTimer::timeout, idleTimer_, [this] { disconnect(); });
            QObject::connect(app, &QCoreApplication::aboutToQuit, idleTimer_, [this] {
                finishTails();
                disconnect();
            });
        }
        idleTimer_->start();
    }

    static void onUnderflow(pa_stream* s, void* userdata) {
        auto* stream = static_cast<Stream*>(userdata);
        stream->playing = false;
        ++stream->underflows;
        const std::int64_t at = pa_stream_get_underflow_index(s);
        // Servers that do not say where it ran dry: all that was handed over by now.
        stream->underflowAt = at >= 0 ? at : stream->written;
    }
    static void onStarted(pa_stream*, void* userdata) { static_cast<Stream*>(userdata)->playing = true; }

    pa_mainloop* loop_;
    pa_context* context_ = nullptr;
    std::vector<std::unique_ptr<Stream>> streams_;
    std::vector<float> buffer_;
    DesktopBell bell_;
    QPointer<QTimer> idleTimer_;
};

PulseOutput::PulseOutput() : player_(std::make_unique<Player>()) {}
PulseOutput::~PulseOutput() = default;

void PulseOutput::playFile(const std::string& path) {
    player_->play(path);
}

} // namespace platform
