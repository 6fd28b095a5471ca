// SPDX-License-Identifier: MIT
#pragma once
// The program's icon from its resources, at the sizes the window and the tray draw it.

#include <windows.h>

namespace platform::win32 {

/// The image of the program's icon nearest to `size` px (the system's small icon size for the
/// tray and the caption, the large one for Alt+Tab). Shared: never destroy it.
HICON programIcon(HINSTANCE instance, int size);

} // namespace platform::win32
