// SPDX-License-Identifier: MIT
#pragma once
// What each control starts with, from the window's description: a component holds these until
// its widget is built, and then hands them on to it.

#include <string_view>

namespace platform::qt {

struct ButtonValues {
    std::string_view hint; ///< UTF-8; empty: none
    bool enabled = true;
};

struct CheckBoxValues {
    bool checked = false;
};

struct EditValues {
    std::string_view text; ///< UTF-8
};

struct SpinEditValues {
    int minValue = 0;
    int maxValue = 99;
    int value = 0;
};

} // namespace platform::qt
