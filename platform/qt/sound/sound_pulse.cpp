// SPDX-License-Identifier: MIT
#include "platform/qt/sound/sound_pulse.h"

#include "platform/qt/app/QuitSignals.h"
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
#include <optional>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>
#include <utility>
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
// A stream made ready ahead of a due phrase asks for this until its first sound: the server mixes
// that far ahead of time, and a stream that starts is heard after what it has mixed already
// (~10 ms at kTargetLatency). Its first write still hands over kTargetLatency of sound, so it is
// no more at risk of running dry.
constexpr auto kStartLatency = 5ms;
// A call returns when this much of its sound is still queued, so that the next clip is
// appended to the same stream before it runs dry: clips follow each other without a gap.
constexpr auto kLead = 15ms;
// An idle clock holds no connection to the server. Also long enough to keep a connection made
// ready ahead of a sound from one tick to the next.
constexpr auto kIdleClose = 1500ms;
// Making the connection ready ahead of a sound, on the UI thread: no longer than this.
constexpr auto kPrepareBound = 300ms;
// At exit, the last clip's tail is given this long to play out.
constexpr auto kTailBound = 300ms;
// Silence after the end of a phrase. A stream that runs dry loses the samples of its last,
// partly filled period on some servers (PipeWire 0.3's pulse server drops a few ms): with this
// behind it, what it loses is silence. More than such a period at the latency asked for.
constexpr auto kTailPad = 30ms;
constexpr std::size_t kMaxStreams = 3;
constexpr std::size_t kChunkFrames = 4096;

std::chrono::microseconds framesToTime(std::size_t frames, int rate) {
    return std::chrono::microseconds(static_cast<long long>(frames) * 1000000LL / rate);
}

bool sameFormat(const pa_sample_spec& a, const pa_sample_spec& b) {
    return a.format == b.format && a.rate == b.rate && a.channels == b.channels;
}

// A comparison run can switch the ready-ahead connection off ("off"), to be measured against.
bool preparingWanted() {
    static const bool wanted = qEnvironmentVariable("PELMAR_SOUND_PREPARE") != QLatin1String("off");
    return wanted;
}

} // namespace

namespace {

// A decodable file, and when the call to play it began: its bound runs from there.
struct PulseClip final : SoundBackend::Clip {
    explicit PulseClip(SoundFile opened) : file(std::move(opened)) {}
    SoundFile file;
    Clock::time_point started = Clock::now();
};

} // namespace

class PulseBackend::Player {
public:
    Player() : loop_(pa_mainloop_new()) {}

    ~Player() {
        delete idleTimer_; // their slots use this object
        delete tailTimer_;
        finishTails();
        disconnect();
        if (quitEvent_) {
            pa_mainloop_get_api(loop_)->io_free(quitEvent_);
        }
        if (loop_) {
            pa_mainloop_free(loop_);
        }
    }

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The program is ending: no clip may hold that up; a stalled server is not waited for twice.
    bool ready() { return !quitRequested() && serverAnswers(); }

    void ringBell() { bell_.ring(kBellBound); }

    void idle() {
        armIdleClose();
        armTailPad();
    }

    void play(PulseClip& clip, std::chrono::milliseconds longest) {
        playDecoded(clip.file, clip.started, longest);
    }

    // The stream is opened in the format of `path`, the file due first; a file that cannot
    // be played (the bell stands in for a missing one) gets the connection alone.
    void prepare(const std::string& path) {
        if (!preparingWanted() || quitRequested() || !serverAnswers()) {
            return;
        }
        const auto deadline = Clock::now() + kPrepareBound;
        if (!connected(deadline)) {
            return;
        }
        const SoundFile first = SoundFile::open(path);
        const auto spec = first.status() == SoundFile::Status::Ready ? specOf(first) : std::nullopt;
        if (spec) {
            // Waited for: a request still queued here at the minute would reach the server with
            // the first sound, too late to make the sink mix closer to the time.
            if (Stream* stream = streamFor(*spec, deadline);
                stream && !stream->startsSoon &&
                completed(setLatency(*stream, kStartLatency), *stream, deadline, "latency")) {
                stream->startsSoon = true;
            }
        }
        armIdleClose();
    }

private:
    // One playback stream per sample format, kept between clips.
    struct Stream {
        pa_stream* stream = nullptr;
        pa_sample_spec spec{};
        std::int64_t written = 0;      // bytes handed over: the stream's write index
        std::int64_t underflowAt = -1; // write index at the latest underflow
        std::uint64_t underflows = 0;
        std::uint64_t triggeredAfter = ~std::uint64_t{0};
        bool playing = false;    // false while the server prebuffers
        bool startsSoon = false; // made ready for a phrase: at kStartLatency until it plays
        Clock::time_point lastUse;
    };

    void playDecoded(SoundFile& file, Clock::time_point started, std::chrono::milliseconds longestClip) {
        if (tailTimer_) {
            tailTimer_->stop(); // the phrase goes on: this clip follows the last one seamlessly
        }
        const std::optional<pa_sample_spec> format = specOf(file);
        if (!loop_ || !format) {
            return;
        }
        const pa_sample_spec spec = *format;
        const int rate = file.rate();
        const auto channels = static_cast<std::size_t>(file.channels());
        const auto longest = static_cast<std::size_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(longestClip).count() * rate / 1000);
        buffer_.resize(kChunkFrames * channels);
        std::size_t pending = std::min(file.read(buffer_.data(), kChunkFrames), longest);
        if (pending == 0) {
            return; // no sound in it
        }
        std::size_t written = 0;
        // The bound follows the sound actually decoded, not what the header claims.
        const auto deadline = [&] { return started + kSlack + framesToTime(written + pending, rate); };

        // A clip in another format goes to another stream, which would start at once over the
        // end of the one before: that one is heard to its end first.
        if (queued_ && !sameFormat(queued_->spec, spec)) {
            padTail(*queued_);
            if (!drain(*queued_, deadline())) {
                return;
            }
        }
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
                return giveUp("writable size");
            }
            // A stream made ready ahead takes a full buffer at once, then goes back to its usual size.
            const std::size_t wanted =
                stream->startsSoon ? std::max(writable, bytesFor(kTargetLatency, spec)) : writable;
            const std::size_t frames = std::min(pending, wanted / frameBytes);
            if (frames == 0) {
                // A playing server asks for more every few ms; one that does not has stalled.
                const auto stalled = progress + kStall;
                if (Clock::now() >= stalled) {
                    return giveUp("the server stopped asking for data");
                }
                if (!wait(std::min(stalled, deadline()), deadline()) || !healthy(*stream)) {
                    return giveUp("waiting to write");
                }
                continue;
            }
            if (pa_stream_write(stream->stream, buffer_.data() + offset * channels, frames * frameBytes,
                                nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                return giveUp("write");
            }
            if (stream->startsSoon) {
                // Nothing waits for this one: the server takes it in its own time.
                if (pa_operation* op = setLatency(*stream, kTargetLatency)) {
                    pa_operation_unref(op);
                }
                stream->startsSoon = false;
            }
            progress = Clock::now();
            written += frames;
            stream->written += static_cast<std::int64_t>(frames * frameBytes);
            queued_ = stream;
            pending -= frames;
            offset += frames;
            if (pending == 0 && written < longest) {
                pending = std::min(file.read(buffer_.data(), kChunkFrames), longest - written);
                offset = 0;
            }
        }
        stream->lastUse = Clock::now();
        awaitEnd(*stream, deadline());
    }

    // Returns once the sound handed over has been heard to its end, less `lead`; false when
    // the server failed or did not get there in time (the connection is then given up).
    bool awaitEnd(Stream& stream, Clock::time_point deadline, std::chrono::microseconds lead = kLead) {
        const std::int64_t end = stream.written;
        const auto entered = Clock::now();
        auto limit = deadline; // tightened once the time left is known
        bool estimated = false;
        // The latency is interpolated from the server's latest report, which for a stream that
        // sat idle is old enough to say that all has been played: ask for a fresh one first.
        const std::unique_ptr<pa_operation, decltype(&pa_operation_unref)> update(
            pa_stream_update_timing_info(stream.stream, nullptr, nullptr), &pa_operation_unref);
        for (;;) {
            // Ran dry after our last byte: the rest, if any, is in the device's own buffer.
            if (stream.underflowAt >= end) {
                return true;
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
            const bool reported = !update || pa_operation_get_state(update.get()) != PA_OPERATION_RUNNING;
            const int result =
                reported ? pa_stream_get_latency(stream.stream, &latency, &negative) : -PA_ERR_NODATA;
            if (result == 0) {
                const std::chrono::microseconds left(latency);
                if (negative || left <= lead) {
                    return true;
                }
                if (!estimated) {
                    limit = std::min(deadline, entered + left + kStall);
                    estimated = true;
                }
                wake = Clock::now() + (left - lead);
            } else if (result != -PA_ERR_NODATA) {
                giveUp("latency");
                return false;
            }
            if (Clock::now() >= limit) {
                giveUp("the server stopped playing");
                return false;
            }
            if (!wait(std::min(wake, limit), limit) || !healthy(stream)) {
                giveUp("waiting for the end");
                return false;
            }
        }
    }

    // Returns once the server says that all handed to `stream` has been played (its own latency
    // reports do not reach zero on every server); false when it did not say so in time.
    bool drain(Stream& stream, Clock::time_point deadline) {
        return completed(pa_stream_drain(stream.stream, nullptr, nullptr), stream, deadline, "drain");
    }

    // Runs the loop until the server has carried out `operation` (taking it over); false, with
    // the connection given up, when it could not be sent or was not done in time.
    bool completed(pa_operation* operation, const Stream& stream, Clock::time_point deadline,
                   const char* what) {
        const std::unique_ptr<pa_operation, decltype(&pa_operation_unref)> owned(operation,
                                                                                 &pa_operation_unref);
        if (!owned) {
            giveUp(what);
            return false;
        }
        while (pa_operation_get_state(owned.get()) == PA_OPERATION_RUNNING) {
            if (!wait(deadline, deadline) || !healthy(stream)) {
                giveUp(what);
                return false;
            }
        }
        return true;
    }

    // Before the connection goes, lets the streams play out what they hold (briefly: a
    // stalled server must not hold up the program's exit, nor anything once a quit signal came).
    void finishTails() {
        if (!context_ || pa_context_get_state(context_) != PA_CONTEXT_READY || stalled_ || quitRequested()) {
            return;
        }
        const auto deadline = Clock::now() + kTailBound;
        for (std::size_t i = 0; i < streams_.size() && context_; ++i) {
            if (pa_stream_get_state(streams_[i]->stream) == PA_STREAM_READY) {
                awaitEnd(*streams_[i], deadline, 0us);
            }
        }
    }

    // The stream format a file is played in: its decoded float frames at its own rate.
    static std::optional<pa_sample_spec> specOf(const SoundFile& file) {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(file.rate()),
                                  static_cast<uint8_t>(std::clamp(file.channels(), 0, 255))};
        if (file.channels() > static_cast<int>(PA_CHANNELS_MAX) || !pa_sample_spec_valid(&spec)) {
            qCDebug(lcSound) << "cannot play" << file.rate() << "Hz," << file.channels() << "channels";
            return std::nullopt;
        }
        return spec;
    }

    static std::size_t bytesFor(std::chrono::microseconds time, const pa_sample_spec& spec) {
        return pa_usec_to_bytes(static_cast<pa_usec_t>(time.count()), &spec);
    }

    static pa_buffer_attr bufferAttr(std::chrono::microseconds latency, const pa_sample_spec& spec) {
        return {static_cast<uint32_t>(-1), static_cast<uint32_t>(bytesFor(latency, spec)),
                static_cast<uint32_t>(-1), static_cast<uint32_t>(-1), static_cast<uint32_t>(-1)};
    }

    // Asks for another latency: the operation, or null when it could not be sent.
    static pa_operation* setLatency(Stream& stream, std::chrono::microseconds latency) {
        const pa_buffer_attr attr = bufferAttr(latency, stream.spec);
        return pa_stream_set_buffer_attr(stream.stream, &attr, nullptr, nullptr);
    }

    Stream* streamFor(const pa_sample_spec& spec, Clock::time_point deadline) {
        if (!connected(deadline)) {
            return nullptr;
        }
        const auto found = std::find_if(streams_.begin(), streams_.end(),
                                        [&](const auto& s) { return sameFormat(s->spec, spec); });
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
        stream->spec = spec;
        stream->stream = pa_stream_new(context_, "Clip", &spec, &map);
        if (!stream->stream) {
            giveUp("new stream");
            return nullptr;
        }
        pa_stream_set_underflow_callback(stream->stream, &Player::onUnderflow, stream.get());
        pa_stream_set_started_callback(stream->stream, &Player::onStarted, stream.get());
        const pa_buffer_attr attr = bufferAttr(kTargetLatency, spec);
        const auto flags = static_cast<pa_stream_flags_t>(
            PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING);
        pa_stream* raw = stream->stream;
        streams_.push_back(std::move(stream));
        if (pa_stream_connect_playback(raw, nullptr, &attr, flags, nullptr, nullptr) < 0) {
            giveUp("connect stream");
            return nullptr;
        }
        Stream* created = streams_.back().get();
        while (pa_stream_get_state(raw) != PA_STREAM_READY) {
            if (!wait(deadline, deadline) || !healthy(*created)) {
                giveUp("stream setup");
                return nullptr;
            }
        }
        return created;
    }

    bool connected(Clock::time_point deadline) {
        if (context_) {
            // Take in what arrived while idle: a server that went away shows up here.
            if (!wait(Clock::now(), deadline)) {
                giveUp("event loop");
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
        if (!context_ && !startConnecting()) {
            return false;
        }
        for (;;) {
            const auto state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY) {
                return true;
            }
            if (!PA_CONTEXT_IS_GOOD(state) || !wait(deadline, deadline)) {
                giveUp("no server");
                return false;
            }
        }
    }

    // Starts a connection without waiting for it.
    bool startConnecting() {
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Pelmar-Clock");
        pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "pelmar-clock");
        pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "pelmar-clock");
        context_ = pa_context_new_with_proplist(pa_mainloop_get_api(loop_), "Pelmar-Clock", props);
        pa_proplist_free(props);
        // Autospawning a server would fork and wait outside of our bound.
        if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            qCDebug(lcSound) << "sound server: connect failed";
            disconnect();
            return false;
        }
        return true;
    }

    // False while a server found stalled has not answered since: the caller skips its sound
    // without waiting, so that a stalled server costs one bound in all, not one per clip. Only
    // takes in what has arrived by now.
    bool serverAnswers() {
        if (!stalled_) {
            return true;
        }
        const auto before = context_ ? pa_context_get_state(context_) : PA_CONTEXT_UNCONNECTED;
        if (context_ && !pump()) {
            disconnect();
        }
        const auto state = context_ ? pa_context_get_state(context_) : PA_CONTEXT_FAILED;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            if (context_ && pa_context_errno(context_) == PA_ERR_TIMEOUT) {
                // libpulse gave up on a server that still does not answer: ask again.
                disconnect();
                startConnecting();
                return false;
            }
            // Gone rather than stalled: the next connection finds out quickly either way.
            disconnect();
            stalled_ = false;
            return true;
        }
        // The socket connects without the server (the kernel accepts it); any later step of the
        // connection is an answer.
        const bool movedOn =
            state != before && (state == PA_CONTEXT_SETTING_NAME || state == PA_CONTEXT_READY);
        if (movedOn || (state == PA_CONTEXT_READY && !probe_)) {
            stalled_ = false;
            return true;
        }
        if (probe_ && pa_operation_get_state(probe_) != PA_OPERATION_RUNNING) {
            pa_operation_unref(std::exchange(probe_, nullptr));
            if (probeAnswered_) {
                stalled_ = false;
                return true;
            }
            sendProbe();
        }
        return false;
    }

    // A request the server answers as soon as it runs again.
    void sendProbe() {
        probeAnswered_ = false;
        probe_ = pa_context_get_server_info(
            context_,
            [](pa_context*, const pa_server_info* info, void* self) {
                static_cast<Player*>(self)->probeAnswered_ = info != nullptr;
            },
            this);
    }

    // Gives up the sound in progress. A server that failed is dropped, to be found afresh by
    // the next call; one that only did not answer in time is remembered as stalled, and the
    // connection kept to hear when it answers again.
    void giveUp(const char* what) {
        const bool stalled =
            context_ && PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) && !quitRequested();
        qCDebug(lcSound) << "sound server:" << what << (stalled ? "timed out" : "failed:")
                         << (context_ ? pa_strerror(pa_context_errno(context_)) : "no context");
        if (!stalled) {
            disconnect();
            return;
        }
        closeStreams();
        stalled_ = true;
        if (pa_context_get_state(context_) == PA_CONTEXT_READY && !probe_) {
            sendProbe();
        }
    }

    // Takes in what has arrived, without sleeping: a few rounds of the event loop, since libpulse
    // reads a reply in one round and handles it in the next. False when the loop fails.
    bool pump() {
        constexpr int kRounds = 8;
        for (int round = 0; round < kRounds; ++round) {
            int dispatched = 0;
            if (pa_mainloop_prepare(loop_, 0) < 0 || pa_mainloop_poll(loop_) < 0 ||
                (dispatched = pa_mainloop_dispatch(loop_)) < 0) {
                return false;
            }
            if (dispatched == 0) {
                break;
            }
        }
        return true;
    }

    // One round of the server's event loop: sleeps until an event or `wake`. False once
    // `deadline` has passed, the loop fails, or a quit signal has come.
    bool wait(Clock::time_point wake, Clock::time_point deadline) {
        const auto now = Clock::now();
        if (now > deadline || quitRequested()) {
            return false;
        }
        const auto usec =
            std::chrono::duration_cast<std::chrono::microseconds>(std::max(wake - now, Clock::duration{}));
        const int timeout = static_cast<int>(std::min<long long>(usec.count(), 1000000));
        watchQuitSignals();
        return pa_mainloop_prepare(loop_, timeout) >= 0 && pa_mainloop_poll(loop_) >= 0 &&
               pa_mainloop_dispatch(loop_) >= 0 && !quitRequested();
    }

    // The quit signals' descriptor among the loop's own, so that a signal ends any wait at once,
    // whichever thread the kernel delivered it to. Follows the descriptor as it comes and goes.
    void watchQuitSignals() {
        const int fd = quitWakeDescriptor();
        if (fd == quitEventFd_) {
            return;
        }
        pa_mainloop_api* api = pa_mainloop_get_api(loop_);
        if (quitEvent_) {
            api->io_free(quitEvent_);
            quitEvent_ = nullptr;
        }
        quitEventFd_ = fd;
        if (fd >= 0) {
            // Nothing to do in it: the wait looks at quitRequested() after each round.
            quitEvent_ = api->io_new(
                api, fd, PA_IO_EVENT_INPUT,
                [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void*) {}, nullptr);
        }
    }

    bool healthy(const Stream& stream) const {
        return context_ && PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) &&
               PA_STREAM_IS_GOOD(pa_stream_get_state(stream.stream));
    }

    void closeStream(std::vector<std::unique_ptr<Stream>>::iterator it) {
        pa_stream* s = (*it)->stream;
        if (queued_ == it->get()) {
            queued_ = nullptr;
        }
        pa_stream_set_underflow_callback(s, nullptr, nullptr);
        pa_stream_set_started_callback(s, nullptr, nullptr);
        pa_stream_disconnect(s);
        pa_stream_unref(s);
        streams_.erase(it);
    }

    // Never blocks: whatever they still hold is dropped, and no longer heard.
    void closeStreams() {
        while (!streams_.empty()) {
            closeStream(streams_.begin());
        }
    }

    // Never blocks: drops the connection and its streams, to be made afresh on the next play.
    void disconnect() {
        closeStreams();
        if (probe_) {
            pa_operation_cancel(probe_);
            pa_operation_unref(std::exchange(probe_, nullptr));
        }
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
    }

    void closeIdle() {
        if (stalled_) {
            return; // the connection is what hears the server answer again
        }
        disconnect();
    }

    // The call that played the latest clip has returned; the rest of its phrase, if any, follows
    // at once, before the event loop runs again. Once it runs, the phrase has ended: the silence
    // goes behind it, well before its last ~15 ms have played.
    void armTailPad() {
        if (!tailTimer_) {
            tailTimer_ = applicationTimer(0ms, [this] {
                if (queued_) {
                    padTail(*queued_);
                }
            });
        }
        if (tailTimer_) {
            tailTimer_->start();
        }
    }

    // Silence behind what `stream` holds, once nothing more follows on it.
    void padTail(Stream& stream) {
        if (stalled_ || quitRequested() || !healthy(stream) || stream.underflowAt >= stream.written) {
            return; // it has run dry already
        }
        const std::size_t writable = pa_stream_writable_size(stream.stream);
        if (writable == static_cast<std::size_t>(-1)) {
            return;
        }
        const std::size_t frameBytes = pa_frame_size(&stream.spec);
        const std::size_t bytes = std::min(bytesFor(kTailPad, stream.spec), writable - writable % frameBytes);
        if (bytes == 0) {
            return;
        }
        silence_.assign(bytes, 0); // zero is silence in the float format every stream uses
        if (pa_stream_write(stream.stream, silence_.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            return;
        }
        stream.written += static_cast<std::int64_t>(bytes);
        pump(); // hand it over now, not at the next clip
    }

    void armIdleClose() {
        if (!idleTimer_) {
            idleTimer_ = applicationTimer(kIdleClose, [this] { closeIdle(); });
            if (idleTimer_) {
                QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, idleTimer_,
                                 [this] {
                                     finishTails();
                                     disconnect();
                                 });
            }
        }
        if (idleTimer_) {
            idleTimer_->start();
        }
    }

    // A single-shot timer of the application's event loop, owned by the application so that it
    // goes before the event loop does; none when not called on that loop's thread.
    template <typename Fired>
    static QTimer* applicationTimer(std::chrono::milliseconds interval, Fired fired) {
        auto* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread()) {
            return nullptr;
        }
        auto* timer = new QTimer(app);
        timer->setSingleShot(true);
        timer->setInterval(interval);
        QObject::connect(timer, &QTimer::timeout, timer, fired);
        return timer;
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
    Stream* queued_ = nullptr; // the stream the latest sound went to; its end may still be playing
    bool stalled_ = false;
    pa_operation* probe_ = nullptr;
    bool probeAnswered_ = false;
    std::vector<float> buffer_;
    pa_io_event* quitEvent_ = nullptr;
    int quitEventFd_ = -1;
    DesktopBell bell_;
    QPointer<QTimer> idleTimer_;
    QPointer<QTimer> tailTimer_;
    std::vector<std::uint8_t> silence_;
};

PulseBackend::PulseBackend() : player_(std::make_unique<Player>()) {}
PulseBackend::~PulseBackend() = default;

bool PulseBackend::ready() {
    return player_->ready();
}

SoundBackend::Opened PulseBackend::open(const std::string& path) {
    SoundFile file = SoundFile::open(path);
    switch (file.status()) {
    case SoundFile::Status::Missing:
        return {ClipStatus::Missing, nullptr};
    case SoundFile::Status::Unplayable:
        return {ClipStatus::Unplayable, nullptr};
    case SoundFile::Status::Ready:
        break;
    }
    return {ClipStatus::Ready, std::make_unique<PulseClip>(std::move(file))};
}

void PulseBackend::play(Clip& clip, std::chrono::milliseconds longest) {
    player_->play(static_cast<PulseClip&>(clip), longest);
}

void PulseBackend::playDefaultSound() {
    player_->ringBell();
}

void PulseBackend::prepare(const std::string& path) {
    player_->prepare(path);
}

void PulseBackend::idle() {
    player_->idle();
}

} // namespace platform
