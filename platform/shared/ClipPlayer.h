// SPDX-License-Identifier: MIT
#pragma once
// The one way a clip file is played, over a toolkit's sound backend: a file that is missing or
// cannot be opened rings the desktop's default sound, an unplayable one is silence, no clip plays
// longer than a bound.

#include "platform/shared/SoundOutput.h"

#include <chrono>
#include <memory>
#include <string>

namespace platform {

/// What opening a clip's file found.
enum class ClipStatus {
    Ready,      ///< decodable: it can be played
    Missing,    ///< no such file, or a folder on its path is missing
    Unreadable, ///< the file or a folder on its path may not be opened (no permission)
    Unplayable  ///< it exists but is no regular file, or is no sound the backend knows
};

/// The device side of a sound output: opens and decodes clip files, plays what it decoded and
/// rings the desktop's default sound. Every wait of it is bounded by the sound it plays.
class SoundBackend {
public:
    /// A clip opened and ready to decode, as the backend keeps it.
    class Clip {
    public:
        virtual ~Clip() = default;
    };
    struct Opened {
        ClipStatus status = ClipStatus::Unplayable;
        std::unique_ptr<Clip> clip; ///< only when Ready
    };

    virtual ~SoundBackend() = default;

    /// False while nothing could be heard at once (the program is ending, the sound server is
    /// known to be stalled): the clip is then passed over without a wait.
    virtual bool ready() { return true; }
    /// Opens `path` afresh (nothing is cached), never blocking on what is not a plain file.
    virtual Opened open(const std::string& path) = 0;
    /// Plays the first `longest` of `clip` at most and returns once that has been heard.
    virtual void play(Clip& clip, std::chrono::milliseconds longest) = 0;
    /// The desktop's default sound, to its end; nothing where there is none.
    virtual void playDefaultSound() = 0;
    /// A sound is due within a second or two, `path` first: whatever can be opened ahead is
    /// opened, for that file's format.
    virtual void prepare(const std::string& path) { static_cast<void>(path); }
    /// A clip has ended: from now the backend may close its device once it has been idle a while.
    virtual void idle() {}
};

/// Plays clips by path through `backend`, the same way for every toolkit.
class ClipPlayer final : public SoundOutput {
public:
    /// The clips are single words (the longest shipped one ~1 s) and a short chime; ten times
    /// that leaves room for any chime a user may put in, while a file that is no clip (a song, a
    /// header that claims a rate far too low) holds the window up no longer. Only its beginning
    /// is heard.
    static constexpr std::chrono::seconds kLongestClip{10};

    explicit ClipPlayer(std::unique_ptr<SoundBackend> backend);

    void playFile(const std::string& path) override;
    void prepare(const std::string& path) override;

private:
    std::unique_ptr<SoundBackend> backend_;
};

/// A backend that hears nothing, for machines without sound and for tests: it tells files apart
/// as a real one would and plays none of them.
class NullSoundBackend final : public SoundBackend {
public:
    Opened open(const std::string& path) override;
    void play(Clip&, std::chrono::milliseconds) override {}
    void playDefaultSound() override {}
};

} // namespace platform
