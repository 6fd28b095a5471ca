// SPDX-License-Identifier: MIT
// Pelmar-Clock: a talking clock in the notification area.
#include "app/Unit1.h"
#include "app/qt/NoDisplayExit.h"
#include "platform/components/TApplication.h"
#include "platform/qt/app/Application.h"
#include "platform/qt/app/SessionBusProbe.h"
#include "platform/qt/app/SingleInstance.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Claim = platform::qt::SingleInstance::Claim;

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
        platform::qt::keepOffSilentSessionBus(kSessionBusAnswerMs) == platform::qt::SessionBusState::Silent;
    // One clock per session: a second start only brings the running clock's window up, as a
    // double-click on its icon does, and ends. It needs no display for that, and makes no
    // application object, window or icon of its own: not even a screen reader hears of it. The
    // claim takes one round trip on the bus the clock connects to anyway, bounded for a bus that
    // takes its time.
    platform::qt::SingleInstance instance;
    const Claim claim = instance.claim(kClaimBound);
    if (claim == Claim::OtherShown)
        return 0;
    if (claim == Claim::OtherSilent) {
        std::fputs("pelmar-clock: the clock already running in this session does not answer\n", stderr);
        return 1;
    }
    // Where there is no display, that is the one thing said.
    const std::unique_ptr<QApplication> application(makeApplication(argc, argv));
    if (claim == Claim::NoSessionBus)
        std::fputs(busSilent ? "pelmar-clock: the session bus does not answer; going on without it (icon by "
                               "XEmbed, not checking for a clock already running)\n"
                             : "pelmar-clock: no session bus; not checking for a clock already running\n",
                   stderr);
    else if (claim == Claim::BusSilent)
        std::fputs(
            "pelmar-clock: the session bus does not answer; not checking for a clock already running\n",
            stderr);
    Application->Initialize();
    // Told to end, the clock is gone within a second, also while the X server or the session
    // bus has stopped answering (the icon's removal then waits for a reply that never comes;
    // the server takes the icon away once this process has ended).
    platform::qt::application().setEndBound(std::chrono::milliseconds(500));
    Application->CreateForm<TForm1>();
    QObject::connect(&instance, &platform::qt::SingleInstance::showRequested,
                     [](const QString& activationToken, const QString& startupId) {
                         if (!Form1)
                             return;
                         // The later start's launcher lets the window take the focus.
                         platform::qt::application().setActivationTokens(activationToken, startupId);
                         Form1->PGTrayIcon951->ShowApp();
                     });
    // Only a bus that answered too late can tell of another clock now: that one stays.
    QObject::connect(&instance, &platform::qt::SingleInstance::otherClockFound,
                     [] { Application->Terminate(); });
    // The form asked to go into the tray while it was built: the loop starts with only the icon.
    return Application->Run();
}
