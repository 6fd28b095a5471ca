// SPDX-License-Identifier: MIT
#include "platform/qt/sound/SoundFile.h"

#include "platform/qt/sound/SoundLog.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform::qt {

// Opens a sound file and hands out its samples as floats, block by block. Opening either yields an
// object that owns both the libsndfile handle and the descriptor beneath it, or one that holds
// neither and carries only a status for the failure. Reading goes on until the decoder has no more
// to give, which releases both at once; the status stays Ready even then.
SoundFile SoundFile::open(const std::string& path) {
    // O_NONBLOCK: a FIFO named like a clip must not stall the open; it is refused below anyway.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved first, since the logging below may overwrite errno.
        const int error = errno;
        qCDebug(lcSound) << "cannot open" << path.c_str() << std::strerror(error);
        if (error == ENOENT || error == ENOTDIR) {
            return SoundFile(Status::Missing);
        }
        return SoundFile(error == EACCES || error == EPERM ? Status::Unreadable : Status::Unplayable);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        qCDebug(lcSound) << "not a regular file:" << path.c_str();
        ::close(fd);
        return SoundFile(Status::Unplayable);
    }
    // libsndfile wants the format field zero when it opens a file for reading.
    SF_INFO info{};
    // We keep the descriptor ourselves: whether libsndfile closes it on a failed open differs
    // between its versions.
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
    if (!file) {
        qCDebug(lcSound) << "cannot decode" << path.c_str() << sf_strerror(nullptr);
        ::close(fd);
        return SoundFile(Status::Unplayable);
    }
    if (info.samplerate <= 0 || info.channels <= 0) {
        sf_close(file);
        ::close(fd);
        return SoundFile(Status::Unplayable);
    }
    SoundFile result(Status::Ready);
    result.file_ = file;
    result.fd_ = fd;
    result.rate_ = info.samplerate;
    result.channels_ = info.channels;
    return result;
}

// The source keeps its status, rate and channels, but without a handle its reads return 0 and its
// destructor closes nothing.
SoundFile::SoundFile(SoundFile&& other) noexcept
    : status_(other.status_), file_(std::exchange(other.file_, nullptr)), fd_(std::exchange(other.fd_, -1)),
      rate_(other.rate_), channels_(other.channels_) {}

SoundFile& SoundFile::operator=(SoundFile&& other) noexcept {
    // Moving onto itself would otherwise close the very file it is to keep.
    if (this != &other) {
        close();
        status_ = other.status_;
        file_ = std::exchange(other.file_, nullptr);
        fd_ = std::exchange(other.fd_, -1);
        rate_ = other.rate_;
        channels_ = other.channels_;
    }
    return *this;
}

SoundFile::~SoundFile() {
    close();
}

// The decoder goes before the descriptor it reads from. Both members are reset, so a second call,
// as from the destructor after the last read, does nothing.
void SoundFile::close() {
    if (file_) {
        sf_close(file_);
        file_ = nullptr;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// Counts are in frames, so out needs room for frames times channels floats: 480 stereo frames fill
// 960. A short count is passed on as it is; only the next read, getting nothing, closes the file.
std::size_t SoundFile::read(float* out, std::size_t frames) {
    if (!file_ || frames == 0) {
        return 0;
    }
    const sf_count_t got = sf_readf_float(file_, out, static_cast<sf_count_t>(frames));
    if (got <= 0) {
        // Truncated or corrupt data ends the sound where it breaks.
        close();
        return 0;
    }
    return static_cast<std::size_t>(got);
}

} // namespace platform::qt
