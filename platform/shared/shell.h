// SPDX-License-Identifier: MIT
#pragma once
// Opening an address in the user's browser, through the desktop's URL handler.

#include <QString>

namespace platform {

/// Hands `address` to the desktop's URL handler; no shell is involved and a failure is ignored.
void openAddress(const QString& address);

} // namespace platform
