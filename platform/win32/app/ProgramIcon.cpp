// SPDX-License-Identifier: MIT
#include "platform/win32/app/ProgramIcon.h"

#include "platform/win32/app/ResourceIds.h"

namespace platform::win32 {

HICON programIcon(HINSTANCE instance, int size) {
    return static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(PELMAR_IDI_PROGRAM), IMAGE_ICON, size, size, LR_SHARED));
}

} // namespace platform::win32
