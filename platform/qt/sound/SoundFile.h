// SPDX-License-Identifier: MIT
#pragma once
// Opens a sound file by path without ever blocking and decodes it to float frames (libsndfile).

#include <cstddef>
#include <string>

struct sf_private_tag;

namespace platform::qt {

class SoundFile {
public:
    enum class Status {
        Ready,      ///< decodable; frames can be read
        Missing,    ///< no such file, or a folder on its path is missing
        Unreadable, ///< the file or a folder on its path may not be opened (no permission)
        Unplayable  ///< exists but is no regular file, cannot be read, or not a format libsndfile knows
    };

    /// Opens `path` afresh (nothing is cached between calls).
    static SoundFile open(const std::string& path);

    SoundFile(SoundFile&& other) noexcept;
    SoundFile& operator=(SoundFile&& other) noexcept;
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    ~SoundFile();

    Status status() const { return status_; }
    int rate() const { return rate_; }
    int channels() const { return channels_; }

    /// Decodes up to `frames` interleaved frames into `out`; 0 at the end of the data or on a
    /// decoding error, after which it keeps returning 0.
    std::size_t read(float* out, std::size_t frames);

private:
    explicit SoundFile(Status status) : status_(status) {}
    void close();

    Status status_;
    sf_private_tag* file_ = nullptr;
    int fd_ = -1;
    int rate_ = 0;
    int channels_ = 0;
};

} // namespace platform::qt
