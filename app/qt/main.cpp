// SPDX-License-Identifier: MIT
// Pelmar-Clock: a talking clock in the notification area.
#include "app/Unit1.h"
#include "platform/components/TApplication.h"
#include "platform/qt/app/PGAppWnd.h"
#include "platform/qt/app/SessionBusProbe.h"
#include "platform/qt/app/SingleInstance.h"

#include <QApplication>
#include <cstdio>

// A stopped bus daemon still takes connections; how long its first answer may take.
constexpr int kSessionBusAnswerMs = 1500;

int main(int argc, char* argv[]) {
    // Before Qt's threads start: a bus that never answers would block them and us for good.
    const bool busSilent =
        platform::keepOffSilentSessionBus(kSessionBusAnswerMs) == platform::SessionBusState::Silent;
    QApplication application(argc, argv);
    // One clock per session: a second start only brings the running clock's window up, as a
    // double-click on its icon does, and never builds a window, an icon or a sound of its own.
    platform::SingleInstance instance;
    switch (instance.claim()) {
    case platform::SingleInstance::Claim::Owner:
        break;
    case platform::SingleInstance::Claim::NoSessionBus:
        std::fputs(busSilent ? "pelmar-clock: the session bus does not answer; going on without it (icon by "
                               "XEmbed, not checking for a clock already running)\n"
                             : "pelmar-clock: no session bus; not checking for a clock already running\n",
                   stderr);
        break;
    case platform::SingleInstance::Claim::OtherShown:
        return 0;
    case platform::SingleInstance::Claim::OtherSilent:
        std::fputs("pelmar-clock: the clock already running in this session does not answer\n", stderr);
        return 1;
    }
    Application->Initialize();
    Application->CreateForm<TForm1>();
    QObject::connect(&instance, &platform::SingleInstance::showRequested,
                     [](const QString& activationToken, const QString& startupId) {
                         if (!Form1)
                             return;
                         // The later start's launcher lets the window take the focus.
                         platform::qt::application().setActivationTokens(activationToken, startupId);
                         Form1->PGTrayIcon951->ShowApp();
                     });
    // The form asked to go into the tray while it was built: the loop starts with only the icon.
    return Application->Run();
}
