// SPDX-License-Identifier: MIT
// Prints the text of every tooltip on screen (one line each), as the user reads it: the text of
// the tool the tooltip shows now, read from the process that owns it (the tray's tooltips
// belong to the shell). Exit status 1 when no tooltip is shown.

#include "platform/win32/text/Utf16.h"

#include <cstdio>
#include <windows.h>
// These need windows.h before them.
#include <commctrl.h>

namespace {

// The text of the tool that `tip` shows, read through a buffer in the tooltip's own process.
bool printCurrentText(HWND tip) {
    DWORD pid = 0;
    GetWindowThreadProcessId(tip, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process)
        return false;
    constexpr SIZE_T kTextChars = 256;
    constexpr SIZE_T kSize = sizeof(TTTOOLINFOW) + kTextChars * sizeof(wchar_t);
    auto* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, kSize, MEM_COMMIT, PAGE_READWRITE));
    bool ok = false;
    if (remote) {
        TTTOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.lpszText = reinterpret_cast<wchar_t*>(remote + sizeof(TTTOOLINFOW));
        wchar_t text[kTextChars] = {};
        WriteProcessMemory(process, remote, &info, sizeof(info), nullptr);
        WriteProcessMemory(process, remote + sizeof(TTTOOLINFOW), text, sizeof(text), nullptr);
        if (SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(remote)) &&
            ReadProcessMemory(process, remote + sizeof(TTTOOLINFOW), text, sizeof(text), nullptr)) {
            text[kTextChars - 1] = L'\0';
            std::printf("%s\n", platform::win32::narrow(text).c_str());
            ok = true;
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return ok;
}

} // namespace

int wmain() {
    int shown = 0;
    HWND tip = nullptr;
    while ((tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) != nullptr)
        if (IsWindowVisible(tip) && printCurrentText(tip))
            ++shown;
    std::fflush(stdout);
    return shown > 0 ? 0 : 1;
}
