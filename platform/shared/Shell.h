// SPDX-License-Identifier: MIT
#pragma once
// Opening an address in the user's browser, through the desktop's URL handler.

#include <string>

namespace platform {

/// Hands `address` (UTF-8) to the desktop's URL handler; no command interpreter is involved and
/// a failure is ignored.
void openAddress(const std::string& address);

} // namespace platform
