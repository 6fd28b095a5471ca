// SPDX-License-Identifier: MIT
#pragma once
// The window's controls as app/Unit1.ui describes them (the table is generated from it).

#include "platform/win32/widgets/Control.h"

#include <string_view>
#include <vector>

namespace platform::win32 {

enum class ControlKind { TabControl, TabPage, Button, CheckBox, ReadOnlyEdit, Label, EtchedLine, SpinEdit };

struct ControlDescription {
    ControlKind kind;
    std::string_view name;         ///< the control's name in the form (say1, SpinEdit1, ...)
    int page;                      ///< 0: on the form; n: on the n-th tab page
    Rect rect;                     ///< on its page (a tab page's own rect is its tab control's display area)
    std::string_view text;         ///< UTF-8; a tab page's title
    std::string_view hint;         ///< UTF-8; empty: none
    int tabOrder;                  ///< 1, 2, ... in Tab order; 0: not in the list
    int minValue, maxValue, value; ///< spin edits only
};

struct FormDescription {
    std::string_view caption;
    Rect rect;                                ///< the client area's place and size on the screen
    std::vector<ControlDescription> controls; ///< in creation order
};

extern const FormDescription kFormDescription;

} // namespace platform::win32
