// SPDX-License-Identifier: MIT
#include "platform/win32/shell/OpenUrl.h"

#include "platform/win32/text/Utf16.h"

#include <windows.h>
// These need windows.h before them.
#include <shellapi.h>

namespace platform::win32 {

bool openUrl(const std::string& address) {
    const std::wstring wide = widen(address);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Values above 32 mean success.
    return result > 32;
}

} // namespace platform::win32
