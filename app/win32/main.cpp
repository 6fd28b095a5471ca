// SPDX-License-Identifier: MIT
// Pelmar-Clock: a talking clock in the notification area.
#include "app/Unit1.h"
#include "platform/components/TApplication.h"
#include "platform/win32/app/Application.h"
#include "platform/win32/app/SingleInstance.h"
#include "platform/win32/text/Utf16.h"

#include <exception>
#include <string>
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // One clock per session: a second start only brings the running clock's window up, as a
    // double-click on its icon does, and never builds a window, an icon or a sound of its own.
    platform::win32::SingleInstance instance(L"PelmarClock.v2");
    if (!instance.first()) {
        instance.askFirstToShow();
        return 0;
    }
    Application->Initialize();
    platform::win32::application().onShowRequest(instance.showMessage(), [] {
        if (Form1)
            Form1->PGTrayIcon951->ShowApp();
    });
    try {
        Application->CreateForm<TForm1>();
    } catch (const std::exception& failure) {
        // A window the system would not make (out of its resources): said, not a silent end.
        const std::wstring text = L"Pelmar-Clock cannot start: " + platform::win32::widen(failure.what());
        MessageBoxW(nullptr, text.c_str(), L"Pelmar-Clock", MB_OK | MB_ICONERROR);
        return 1;
    }
    // The form asked to go into the tray while it was built: the loop starts with only the icon.
    return Application->Run();
}
