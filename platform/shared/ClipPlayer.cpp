// SPDX-License-Identifier: MIT
#include "platform/shared/ClipPlayer.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace platform {

ClipPlayer::ClipPlayer(std::unique_ptr<SoundBackend> backend) : backend_(std::move(backend)) {}

void ClipPlayer::playFile(const std::string& path) {
    if (!backend_->ready())
        return;
    SoundBackend::Opened opened = backend_->open(path);
    switch (opened.status) {
    case ClipStatus::Missing:
    case ClipStatus::Unreadable:
        // A clip the program may not open is, for the user, one it cannot find.
        backend_->playDefaultSound();
        break;
    case ClipStatus::Unplayable:
        // Heard as silence; nothing is reported.
        break;
    case ClipStatus::Ready:
        if (opened.clip)
            backend_->play(*opened.clip, kLongestClip);
        break;
    }
    backend_->idle();
}

void ClipPlayer::prepare(const std::string& path) {
    if (backend_->ready())
        backend_->prepare(path);
}

SoundBackend::Opened NullSoundBackend::open(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return {ClipStatus::Missing, nullptr};
    if (error == std::errc::permission_denied)
        return {ClipStatus::Unreadable, nullptr};
    if (status.type() != std::filesystem::file_type::regular)
        return {ClipStatus::Unplayable, nullptr};
    // Only a regular file gets here, so the open cannot block.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {errno == EACCES || errno == EPERM ? ClipStatus::Unreadable : ClipStatus::Unplayable, nullptr};
    std::fclose(file);
    return {ClipStatus::Ready, std::make_unique<Clip>()};
}

} // namespace platform
