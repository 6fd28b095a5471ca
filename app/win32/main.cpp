// SPDX-License-Identifier: MIT
// Pelmar-Clock: a talking clock in the notification area.
#include "app/Unit1.h"
#include "platform/components/TApplication.h"
#include "platform/win32/app/SingleInstance.h"
#include "platform/win32/app/Win32Application.h"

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
    Application->CreateForm<TForm1>();
    // The form asked to go into the tray while it was built: the loop starts with only the icon.
    return Application->Run();
}
