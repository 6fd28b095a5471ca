// SPDX-License-Identifier: MIT
#pragma once
// A plain child window that holds controls: the form's pages.

#include "platform/win32/widgets/Control.h"

namespace platform::win32 {

/// Draws the dialog background and hands its controls' notifications back to them. Tab and the
/// dialog keys move into it (WS_EX_CONTROLPARENT).
class Panel : public Control {
public:
    bool Create(HWND parent, const Rect& rect, int id);
    void setVisible(bool visible) { ShowWindow(hwnd, visible ? SW_SHOW : SW_HIDE); }
};

} // namespace platform::win32
