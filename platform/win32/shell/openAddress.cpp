// SPDX-License-Identifier: MIT
#include "platform/shared/shell.h"
#include "platform/win32/shell/OpenUrl.h"

namespace platform {

void openAddress(const std::string& address) {
    // Nothing to report to: the user sees whether the browser came.
    win32::openUrl(address);
}

} // namespace platform
