// SPDX-License-Identifier: MIT
#include "platform/shared/TrayToolTip.h"

namespace platform {
namespace {

// Cuts a UTF-8 hint by counting lead bytes and taking the 10xxxxxx bytes after each along with it.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string trayToolTip(const std::string& hint, bool showHint) {
    if (!showHint)
        return {};
    std::size_t bytes = 0;
    for (int points = 0; points < kTrayToolTipMax && bytes < hint.size(); ++points) {
        // Taken unchecked, so even malformed text moves the loop forward.
        ++bytes;
        while (bytes < hint.size() && isContinuationByte(hint[bytes]))
            ++bytes;
    }
    return hint.substr(0, bytes);
}

} // namespace platform
