// SPDX-License-Identifier: MIT
#include "platform/win32/sound/DefaultSound.h"

#include <windows.h>

namespace platform::win32 {

// Reads the current user's sound entry in two registry calls, first for its size and then for its
// text, and turns the value into a file path.
std::optional<std::wstring> defaultSoundFile() {
    const wchar_t* key = L"AppEvents\\Schemes\\Apps\\.Default\\.Default\\.Current";
    DWORD bytes = 0;
    // Without RRF_NOEXPAND a REG_EXPAND_SZ value comes back expanded, as a REG_SZ.
    const DWORD types = RRF_RT_REG_SZ;
    if (RegGetValueW(HKEY_CURRENT_USER, key, nullptr, types, nullptr, nullptr, &bytes) != ERROR_SUCCESS ||
        bytes <= sizeof(wchar_t))
        return std::nullopt;
    std::wstring value(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, key, nullptr, types, nullptr, value.data(), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // The byte count includes the terminating null, so the string is cut at the first one.
    value.resize(wcsnlen(value.c_str(), value.size()));
    if (value.empty())
        return std::nullopt;
    if (value.find_first_of(L"\\/:") != std::wstring::npos)
        return value;
    wchar_t windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, not a length copied.
    if (length == 0 || length >= MAX_PATH)
        return std::nullopt;
    return std::wstring(windows, length) + L"\\Media\\" + value;
}

} // namespace platform::win32
