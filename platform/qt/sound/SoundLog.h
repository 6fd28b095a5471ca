// SPDX-License-Identifier: MIT
#pragma once
// Diagnostics of the sound output: "pelmar.sound", silent unless QT_LOGGING_RULES turns it on.

#include <QLoggingCategory>

namespace platform::qt {
Q_DECLARE_LOGGING_CATEGORY(lcSound)
} // namespace platform::qt
