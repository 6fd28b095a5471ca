// SPDX-License-Identifier: MIT
#include "platform/qt/sound/PulseBackend.h"

#include "platform/qt/app/QuitSignals.h"
#include "platform/qt/sound/DesktopBell.h"
#include "platform/qt/sound/PulseConnection.h"
#include "platform/qt/sound/PulseStream.h"
#include "platform/qt/sound/SoundFile.h"
#include "platform/qt/sound/SoundHold.h"
#include "platform/qt/sound/SoundLog.h"
#include "platform/qt/sound/SoundThread.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace platform::qt {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Each call gives up this long after the sound it has handed over (a server that stopped
// answering).
constexpr auto kSlack = 1000ms;
// The desktop bell for a missing file takes ~150 ms.
constexpr auto kBellBound = 1500ms;
// A clock between phrases holds no stream open (an open stream keeps the server's device busy).
// Also long enough to keep a stream made ready ahead of a sound from one tick to the next.
constexpr auto kIdleClose = 1500ms;
// Making the connection ready ahead of a sound: no longer than this.
constexpr auto kPrepareBound = 300ms;
// What a stream may still hold when its end is waited for: its buffer, a little more, and the
// same again for a server that is slow to say so.
constexpr auto kEndBound = 1500ms;
// The silence behind a clip before one of another format: more than PipeWire's default quantum.
constexpr auto kSwitchPad = 30ms;
// At exit, the last sound is given this long to play out.
constexpr auto kTailBound = 300ms;
constexpr std::size_t kMaxStreams = 3;
constexpr std::size_t kChunkFrames = 4096;

std::chrono::microseconds framesToTime(std::size_t frames, int rate) {
    return std::chrono::microseconds(static_cast<long long>(frames) * 1000000LL / rate);
}

bool sameFormat(const pa_sample_spec& a, const pa_sample_spec& b) {
    return a.format == b.format && a.rate == b.rate && a.channels == b.channels;
}

// A comparison run can switch the ready-ahead stream off ("off"), to be measured against.
bool preparingWanted() {
    static const bool wanted = qEnvironmentVariable("PELMAR_SOUND_PREPARE") != QLatin1String("off");
    return wanted;
}

// The stream format a file is played in: its decoded float frames at its own rate.
std::optional<pa_sample_spec> specOf(const SoundFile& file) {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(file.rate()),
                              static_cast<uint8_t>(std::clamp(file.channels(), 0, 255))};
    if (file.channels() > static_cast<int>(PA_CHANNELS_MAX) || !pa_sample_spec_valid(&spec)) {
        qCDebug(lcSound) << "cannot play" << file.rate() << "Hz," << file.channels() << "channels";
        return std::nullopt;
    }
    return spec;
}

// A decodable file, and when the call to play it began: its bound runs from there.
struct PulseClip final : SoundBackend::Clip {
    explicit PulseClip(SoundFile opened) : file(std::move(opened)) {}
    SoundFile file;
    Clock::time_point started = Clock::now();
};

bool onApplicationThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

// The streams over the connection, on the sound thread: one stream per sample format, kept
// between clips, the latest sound's stream played out before another one starts.
class PulseBackend::Player {
public:
    Player() {
        connection_.setDropStreams([this] {
            streams_.clear();
            queued_ = nullptr;
        });
    }

    ~Player() {
        streams_.clear();
        connection_.setDropStreams(nullptr);
    }

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The program is ending: no clip may hold that up; a stalled server is not waited for twice.
    bool answers() { return !quitRequested() && connection_.answers(); }
    bool stalled() const { return connection_.stalled(); }
    // Any thread.
    void interrupt() { connection_.interrupt(); }

    void ringBell() {
        // The bell has a stream of its own, which would start over the end of ours.
        if (finishSound()) {
            bell_.ring(kBellBound);
        }
    }

    void play(SoundFile& file, Clock::time_point started, std::chrono::milliseconds longestClip) {
        const std::optional<pa_sample_spec> format = specOf(file);
        if (!format) {
            return;
        }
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
        // end of the one before: that one is heard to its end first (while the other is made).
        PulseStream* stream = streamFor(*format, deadline());
        if (!stream || (queued_ && queued_ != stream && !finishBeforeSwitch(deadline()))) {
            return;
        }
        queued_ = stream;
        while (pending > 0) {
            if (!stream->write(buffer_.data(), pending, deadline())) {
                return giveUp(*stream);
            }
            written += pending;
            pending =
                written < longest ? std::min(file.read(buffer_.data(), kChunkFrames), longest - written) : 0;
        }
        if (!stream->awaitLead(deadline())) {
            giveUp(*stream);
        }
    }

    // The stream is opened in the format of `path`, the file due first; a file that cannot be
    // played (the bell stands in for a missing one) gets the connection alone.
    void prepare(const std::string& path) {
        if (!preparingWanted() || !answers()) {
            return;
        }
        const auto deadline = Clock::now() + kPrepareBound;
        if (!connection_.connected(deadline)) {
            return;
        }
        const SoundFile first = SoundFile::open(path);
        const auto spec = first.status() == SoundFile::Status::Ready ? specOf(first) : std::nullopt;
        if (!spec) {
            return;
        }
        if (PulseStream* stream = streamFor(*spec, deadline); stream && !stream->startSoon(deadline)) {
            giveUp(*stream);
        }
    }

    // The latest sound is heard to its end, with silence behind it; false when the server failed
    // or stalled meanwhile.
    bool finishSound() {
        if (!queued_ || !queued_->holdsSound() || connection_.stalled() || quitRequested()) {
            return true;
        }
        PulseStream& stream = *queued_;
        const auto pad = stream.tailPad();
        stream.padTail(pad);
        if (!stream.awaitLeft(pad, Clock::now() + kEndBound)) {
            giveUp(stream);
            return false;
        }
        return true;
    }

    // Before another stream starts: heard to its very end. A short silence behind it, waited
    // for in full by the stream's clock: PipeWire's reports leave out its quantum (21 ms by
    // default), so its clock runs that far ahead, into the silence; the next clip then starts
    // after the sound, as on PulseAudio (draining would cost PipeWire two quanta).
    bool finishBeforeSwitch(Clock::time_point deadline) {
        if (!queued_->holdsSound()) {
            return true;
        }
        queued_->padTail(kSwitchPad);
        if (!queued_->awaitLeft(0us, deadline)) {
            giveUp(*queued_);
            return false;
        }
        return true;
    }

    void closeIdleStreams() {
        if (connection_.stalled()) {
            return; // the connection is what hears the server answer again
        }
        streams_.clear();
        queued_ = nullptr;
        connection_.pump(); // the server hears of it now, not with the next sound
    }

    // Before the connection goes, the streams play out what they hold (briefly: a stalled
    // server must not hold up the program's exit, nor anything once a quit signal came).
    void finishAtExit() {
        if (connection_.good() && !connection_.stalled() && !quitRequested()) {
            const auto deadline = Clock::now() + kTailBound;
            for (const auto& stream : streams_) {
                if (stream->ready() && stream->holdsSound() && !stream->drain(deadline)) {
                    break;
                }
            }
        }
        connection_.disconnect();
    }

private:
    // `stream` is gone after this.
    void giveUp(const PulseStream& stream) { connection_.giveUp(stream.failure()); }

    PulseStream* streamFor(const pa_sample_spec& spec, Clock::time_point deadline) {
        if (!connection_.connected(deadline)) {
            return nullptr;
        }
        const auto found = std::find_if(streams_.begin(), streams_.end(),
                                        [&](const auto& s) { return sameFormat(s->spec(), spec); });
        if (found != streams_.end()) {
            if ((*found)->ready()) {
                return found->get();
            }
            close(found);
        }
        if (streams_.size() >= kMaxStreams) {
            // The least used one, but never the one whose sound may still play.
            close(std::min_element(streams_.begin(), streams_.end(), [this](const auto& a, const auto& b) {
                return (a.get() != queued_) > (b.get() != queued_) ||
                       ((a.get() != queued_) == (b.get() != queued_) && a->lastUse() < b->lastUse());
            }));
        }
        std::unique_ptr<PulseStream> made = PulseStream::open(connection_, spec, deadline);
        if (!made) {
            connection_.giveUp("stream setup");
            return nullptr;
        }
        streams_.push_back(std::move(made));
        return streams_.back().get();
    }

    void close(std::vector<std::unique_ptr<PulseStream>>::iterator it) {
        if (queued_ == it->get()) {
            queued_ = nullptr;
        }
        streams_.erase(it);
    }

    PulseConnection connection_; // before the streams, which go first
    std::vector<std::unique_ptr<PulseStream>> streams_;
    PulseStream* queued_ = nullptr; // the stream the latest sound went to; its end may still play
    std::vector<float> buffer_;
    DesktopBell bell_;
};

PulseBackend::PulseBackend() : thread_(std::make_unique<SoundThread>()), player_(std::make_unique<Player>()) {
    thread_->setInterrupt([this] { player_->interrupt(); });
    QCoreApplication* app = QCoreApplication::instance();
    if (app && onApplicationThread()) {
        // Owned by the application, so that it goes before the event loop does.
        phraseEnd_ = new QTimer(app);
        phraseEnd_->setSingleShot(true);
        phraseEnd_->setInterval(0);
        QObject::connect(phraseEnd_, &QTimer::timeout, phraseEnd_, [this] { finishPhrase(); });
        QObject::connect(app, &QCoreApplication::aboutToQuit, phraseEnd_, [this] { finishAtExit(); });
    }
}

PulseBackend::~PulseBackend() {
    delete phraseEnd_; // its slots use this object
    thread_->whenIdle(0ms, nullptr);
    thread_->run([this] { player_.reset(); });
    thread_.reset();
}

void PulseBackend::runOnSoundThread(const std::function<void()>& job) {
    const qt::SoundCall call;
    thread_->run([&] {
        job();
        stalled_ = player_->stalled();
    });
    thread_->whenIdle(kIdleClose, [this] { player_->closeIdleStreams(); });
}

bool PulseBackend::ready() {
    if (quitRequested()) {
        return false;
    }
    if (!stalled_) {
        return true;
    }
    bool answers = false;
    runOnSoundThread([&] { answers = player_->answers(); });
    return answers;
}

SoundBackend::Opened PulseBackend::open(const std::string& path) {
    SoundFile file = SoundFile::open(path);
    switch (file.status()) {
    case SoundFile::Status::Missing:
        return {ClipStatus::Missing, nullptr};
    case SoundFile::Status::Unreadable:
        return {ClipStatus::Unreadable, nullptr};
    case SoundFile::Status::Unplayable:
        return {ClipStatus::Unplayable, nullptr};
    case SoundFile::Status::Ready:
        break;
    }
    return {ClipStatus::Ready, std::make_unique<PulseClip>(std::move(file))};
}

void PulseBackend::play(Clip& clip, std::chrono::milliseconds longest) {
    auto& pulse = static_cast<PulseClip&>(clip);
    if (phraseEnd_) {
        phraseEnd_->stop(); // the phrase goes on: this clip follows the last one seamlessly
    }
    qt::setPhraseOpen(true);
    runOnSoundThread([&] { player_->play(pulse.file, pulse.started, longest); });
}

void PulseBackend::playDefaultSound() {
    if (phraseEnd_) {
        phraseEnd_->stop();
    }
    qt::setPhraseOpen(true);
    runOnSoundThread([this] { player_->ringBell(); });
}

void PulseBackend::prepare(const std::string& path) {
    runOnSoundThread([&] { player_->prepare(path); });
}

// The call that played the latest clip has returned; the rest of its phrase, if any, follows at
// once, before the event loop runs again. Once it runs, the phrase has ended.
void PulseBackend::idle() {
    if (phraseEnd_) {
        phraseEnd_->start();
    } else {
        qt::setPhraseOpen(false);
    }
}

void PulseBackend::finishPhrase() {
    runOnSoundThread([this] { player_->finishSound(); });
    qt::setPhraseOpen(false);
}

void PulseBackend::finishAtExit() {
    thread_->whenIdle(0ms, nullptr);
    thread_->run([this] { player_->finishAtExit(); });
}

} // namespace platform::qt
