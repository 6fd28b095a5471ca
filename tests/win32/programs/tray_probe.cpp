// SPDX-License-Identifier: MIT
// Puts the program's icon in the tray and reports what the icon raises, one line each, with the
// time in ms since the start: "click MS", "double MS". First line: "shown ADDED" (1 when the
// shell took the icon at once).
//
//   tray_probe [--hint TEXT] [--lose-icon-at MS]
//
// --lose-icon-at: at MS the icon is taken from the shell behind the component's back, as an
// Explorer restart loses it, then the shell's "TaskbarCreated" broadcast is sent, which must
// bring it back ("lost", then "readded ADDED").

#include "platform/win32/app/ProgramIcon.h"
#include "platform/win32/text/Utf16.h"
#include "platform/win32/tray/TrayIcon.h"

#include <cstdio>
#include <cwchar>
#include <string>
#include <windows.h>
// These need windows.h before them.
#include <shellapi.h>

namespace {

ULONGLONG gStart = 0;

void report(const char* what, long long value) {
    std::printf("%s %lld\n", what, value);
    std::fflush(stdout);
}

long long sinceStart() {
    return static_cast<long long>(GetTickCount64() - gStart);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    gStart = GetTickCount64();
    std::wstring hint = L"Pelmar-Clock";
    UINT loseAt = 0;
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::wcscmp(argv[i], L"--hint") == 0)
            hint = argv[++i];
        else if (std::wcscmp(argv[i], L"--lose-icon-at") == 0)
            loseAt = static_cast<UINT>(_wtoi(argv[++i]));
    }
    LocalFree(argv);

    platform::win32::TrayIcon tray(instance,
                                   platform::win32::programIcon(instance, GetSystemMetrics(SM_CXSMICON)));
    tray.OnClick = [] { report("click", sinceStart()); };
    tray.OnDblClick = [] { report("double", sinceStart()); };
    tray.setHint(platform::win32::narrow(hint));
    tray.show();
    report("shown", tray.added() ? 1 : 0);

    constexpr UINT_PTR kLoseTimer = 100;
    if (loseAt)
        SetTimer(nullptr, kLoseTimer, loseAt, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == nullptr) {
            KillTimer(nullptr, message.wParam);
            NOTIFYICONDATAW icon{};
            icon.cbSize = sizeof(icon);
            icon.hWnd = tray.window();
            icon.uID = platform::win32::TrayIcon::kIconId;
            Shell_NotifyIconW(NIM_DELETE, &icon);
            report("lost", sinceStart());
            SendMessageW(tray.window(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
            report("readded", tray.added() ? 1 : 0);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
