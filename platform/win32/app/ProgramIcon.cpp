// SPDX-License-Identifier: MIT
#include "platform/win32/app/ProgramIcon.h"

namespace platform::win32 {

HICON programIcon(HINSTANCE instance, int size) {
    // The name Windows programs give their icon (data/windows/resources.rc.in).
    return static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, LR_SHARED));
}

} // namespace platform::win32
