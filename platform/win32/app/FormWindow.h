// SPDX-License-Identifier: MIT
#pragma once
// A form's window as Win32 sees it.

#include "platform/components/TForm.h"

#include <windows.h>

namespace platform::win32 {

/// The toolkit's window behind a form: a top-level window owned by the application's window.
class FormWindow : public platform::FormWindow {
public:
    virtual HWND handle() const = 0;
    /// A message of the loop for this window or one of its controls, before the dialog keys
    /// (Tab, the arrows) are taken from it: true when the window has handled it itself.
    virtual bool preTranslate(const MSG& /*message*/) { return false; }
};

} // namespace platform::win32
