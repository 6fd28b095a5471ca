// SPDX-License-Identifier: MIT
#pragma once
// A form's window as Win32 sees it.

#include "platform/components/TForm.h"

#include <windows.h>

namespace platform::win32 {

/// The toolkit's window behind a form: a top-level window owned by the application's window.
class Win32FormWindow : public platform::FormWindow {
public:
    virtual HWND handle() const = 0;
};

} // namespace platform::win32
