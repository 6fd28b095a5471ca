// SPDX-License-Identifier: MIT
#pragma once
// Opening a web address in the user's browser.

#include <string>

namespace platform::win32 {

/// Hands `address` (UTF-8) to the shell's "open" verb for the user's browser: no command
/// interpreter sees it, so nothing in it runs as a command. True when the shell took it.
bool openUrl(const std::string& address);

} // namespace platform::win32
