// SPDX-License-Identifier: MIT
// Pelmar-Clock: a talking clock in the notification area.
#include "app/Unit1.h"
#include "app/qt/NoDisplayExit.h"
#include "platform/components/TApplication.h"
#include "platform/qt/app/PGAppWnd.h"
#include "platform/qt/app/SessionBusProbe.h"
#include "platform/qt/app/SingleInstance.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Claim = platform::SingleInstance::Claim;

// How long the start waits for the session bus to say whether it is to be the clock: a bus that
// takes longer is not answering, and the clock goes on without it.
constexpr std::chrono::seconds kClaimBound{3};

// Made where no display would make Qt abort: one line, and status 1.
QApplication* makeApplication(int& argc, char** argv) {
    const app::qt::NoDisplayExit noDisplay;
    return new QApplication(argc, argv);
}

} // namespace

// A stopped bus daemon still takes connections; how long its first answer may take.
constexpr int kSessionBusAnswerMs = 1500;

int main(int argc, char* argv[]) {
    // Before Qt's threads start: a bus that never answers would block them and us for good.
    const bool busSilent =
        platform::keepOffSilentSessionBus(kSessionBusAnswerMs) == platform::SessionBusState::Silent;
    const std::unique_ptr<QApplication> application(makeApplication(argc, argv));
    // One clock per session: a second start only brings the running clock's window up, as a
    // double-click on its icon does, and never builds a window or an icon or makes a sound of
    // its own (a hidden window of a second start is already one more application for a screen
    // reader). The name is asked for at once, on a thread of its own, and its answer waited for
    // once the application object is set up.
    platform::SingleInstance instance;
    instance.startClaim();
    Application->Initialize();
    // Told to end, the clock is gone within a second, also while the X server or the session
    // bus has stopped answering (the icon's removal then waits for a reply that never comes;
    // the server takes the icon away once this process has ended).
    platform::qt::application().setEndBound(std::chrono::milliseconds(500));
    switch (instance.claim(kClaimBound)) {
    case Claim::Owner:
        break;
    case Claim::NoSessionBus:
        std::fputs(busSilent ? "pelmar-clock: the session bus does not answer; going on without it (icon by "
                               "XEmbed, not checking for a clock already running)\n"
                             : "pelmar-clock: no session bus; not checking for a clock already running\n",
                   stderr);
        break;
    case Claim::BusSilent:
        std::fputs(
            "pelmar-clock: the session bus does not answer; not checking for a clock already running\n",
            stderr);
        break;
    case Claim::OtherShown:
        return 0;
    case Claim::OtherSilent:
        std::fputs("pelmar-clock: the clock already running in this session does not answer\n", stderr);
        return 1;
    }
    Application->CreateForm<TForm1>();
    QObject::connect(&instance, &platform::SingleInstance::showRequested,
                     [](const QString& activationToken, const QString& startupId) {
                         if (!Form1)
                             return;
                         // The later start's launcher lets the window take the focus.
                         platform::qt::application().setActivationTokens(activationToken, startupId);
                         Form1->PGTrayIcon951->ShowApp();
                     });
    // Only a bus that answered too late can tell of another clock now: that one stays.
    QObject::connect(&instance, &platform::SingleInstance::otherClockFound, [] { Application->Terminate(); });
    // The form asked to go into the tray while it was built: the loop starts with only the icon.
    return Application->Run();
}
