// SPDX-License-Identifier: MIT
// Pelmar-Clock: a talking clock in the notification area.
#include "app/Unit1.h"
#include "app/qt/NoDisplayExit.h"
#include "platform/components/TApplication.h"
#include "platform/qt/app/PGAppWnd.h"
#include "platform/qt/app/SingleInstance.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Made where no display would make Qt abort: one line, and status 1.
QApplication* makeApplication(int& argc, char** argv) {
    const app::qt::NoDisplayExit noDisplay;
    return new QApplication(argc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    const std::unique_ptr<QApplication> application(makeApplication(argc, argv));
    // One clock per session: a second start only brings the running clock's window up, as a
    // double-click on its icon does, and never builds a window, an icon or a sound of its own.
    platform::SingleInstance instance;
    switch (instance.claim()) {
    case platform::SingleInstance::Claim::Owner:
        break;
    case platform::SingleInstance::Claim::NoSessionBus:
        std::fputs("pelmar-clock: no session bus; not checking for a clock already running\n", stderr);
        break;
    case platform::SingleInstance::Claim::OtherShown:
        return 0;
    case platform::SingleInstance::Claim::OtherSilent:
        std::fputs("pelmar-clock: the clock already running in this session does not answer\n", stderr);
        return 1;
    }
    Application->Initialize();
    // Told to end, the clock is gone within a second, also while the X server or the session
    // bus has stopped answering (the icon's removal then waits for a reply that never comes;
    // the server takes the icon away once this process has ended).
    platform::qt::application().setEndBound(std::chrono::milliseconds(500));
    Application->CreateForm<TForm1>();
    QObject::connect(&instance, &platform::SingleInstance::showRequested, [] {
        if (Form1)
            Form1->PGTrayIcon951->ShowApp();
    });
    // The form asked to go into the tray while it was built: the loop starts with only the icon.
    return Application->Run();
}
