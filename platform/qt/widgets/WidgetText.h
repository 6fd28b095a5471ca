// SPDX-License-Identifier: MIT
#pragma once
// A text as a Qt widget gives it back once set (UTF-8 that does not decode comes back replaced).

#include <QString>
#include <string>

namespace platform::qt {

/// What the logic reads back from a component must not depend on whether its widget is built.
inline std::string asWidgetText(const std::string& text) {
    return QString::fromStdString(text).toStdString();
}

} // namespace platform::qt
