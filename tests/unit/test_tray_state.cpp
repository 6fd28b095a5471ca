// SPDX-License-Identifier: MIT
// The tray's state machine, shared by both toolkits: the icon's presence, HideApp and ShowApp as
// one deferred operation, the options, and minimise/restore, against a recording application.
#include "platform/shared/TrayStateMachine.h"

#include <QStringList>
#include <QTest>
#include <deque>
#include <functional>

namespace {

class RecordingApplication final : public platform::TrayApplication {
public:
    QStringList calls;
    bool minimized = false;
    /// Set by the fixture: the application tells the component of its minimise and restore.
    std::function<void()> onMinimize, onRestore;

    void Minimize() override {
        // Logged before the early return, so a Minimize on an application already minimised still
        // shows in calls, though it notifies nobody.
        calls << "Minimize";
        if (minimized)
            return;
        // The flag changes before the callback runs, so a state machine that asks Minimized() from
        // inside it gets the new state. Notifying only on a real change also keeps a Minimize made
        // by HideApp from asking for HideApp without end.
        minimized = true;
        if (onMinimize)
            onMinimize();
    }
    void Restore() override {
        calls << "Restore";
        if (!minimized)
            return;
        // Same order as in Minimize: the flag first, then the notification, and only when there
        // was something to restore.
        minimized = false;
        if (onRestore)
            onRestore();
    }
    bool Minimized() const override { return minimized; }
    void ShowTaskbarWindow() override { calls << "ShowTaskbarWindow"; }
    void HideTaskbarWindow() override { calls << "HideTaskbarWindow"; }
    void HideMainForm() override { calls << "HideMainForm"; }
    void ShowMainForm() override { calls << "ShowMainForm"; }
    void CloseOtherForms() override { calls << "CloseOtherForms"; }
};

// Wires a state machine to the recording application, with a queue in place of the event loop and
// a log of the icon being added and removed. The member order matters: tray holds on to app, and
// its callbacks use queue and icon, so it is built after them and destroyed before them.
struct Fixture {
    RecordingApplication app;
    std::deque<std::function<void()>> queue;
    QStringList icon;
    platform::TrayStateMachine tray{app,
                                    [this](std::function<void()> call) { queue.push_back(std::move(call)); },
                                    [this](bool show) { icon << (show ? "add" : "remove"); }};

    Fixture() {
        // The loop is closed here: a change of the minimised flag comes back to the state machine,
        // as a real application would report it.
        app.onMinimize = [this] { tray.applicationMinimized(); };
        app.onRestore = [this] { tray.applicationRestored(); };
    }
    /// Runs the event loop until nothing is queued.
    void runLoop() {
        while (!queue.empty()) {
            // Taken off the queue before it runs. A call may queue another one, which goes to the
            // back and is run by this same loop.
            auto call = std::move(queue.front());
            queue.pop_front();
            call();
        }
    }
};

} // namespace

class TestTrayState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void activeTakesEffectWhenLoadingEnds();
    void showIconAndHideIconAtRunTime();
    void hideAppIsDeferredAndTheLaterRequestWins();
    void hideAppSteps_data();
    void hideAppSteps();
    void showAppSteps_data();
    void showAppSteps();
    void minimiseAsksForHideApp_data();
    void minimiseAsksForHideApp();
    void restoreAsksForShowApp();
    void defaultOptionsAreTheComponentsOwn();
    void optionsSet();
};

void TestTrayState::activeTakesEffectWhenLoadingEnds() {
    Fixture f;
    f.tray.setActive(true);
    f.tray.ShowIcon();
    // Neither setActive nor ShowIcon touches the icon while loading; the request is only
    // remembered.
    QVERIFY(f.icon.isEmpty());
    QVERIFY(f.tray.Loading());
    f.tray.Loaded();
    // A second Loaded must change nothing: the log below holds one "add", not two.
    f.tray.Loaded();
    QCOMPARE(f.icon, QStringList{"add"});
    QVERIFY(f.tray.Active());

    Fixture inactive;
    inactive.tray.Loaded();
    QVERIFY(inactive.icon.isEmpty());
    QVERIFY(!inactive.tray.Active());
}

void TestTrayState::showIconAndHideIconAtRunTime() {
    Fixture f;
    f.tray.Loaded();
    f.tray.ShowIcon();
    f.tray.ShowIcon(); // Active already: nothing
    f.tray.setActive(false);
    f.tray.setActive(true);
    // Three entries for four requests: the repeated ShowIcon adds none, while setActive after
    // loading acts at once.
    QCOMPARE(f.icon, (QStringList{"add", "remove", "add"}));
}

void TestTrayState::hideAppIsDeferredAndTheLaterRequestWins() {
    Fixture f;
    f.tray.setOptions(toMinimizeToTray | toHideTaskBarIconOnShowApp);
    f.tray.Loaded();
    f.tray.HideApp();
    f.tray.ShowApp();
    // Nothing may reach the application before the loop runs. Both requests then end as one
    // operation, with the steps of ShowApp alone: no HideMainForm appears in the log.
    QVERIFY(f.app.calls.isEmpty());
    f.runLoop();
    QCOMPARE(f.app.calls, (QStringList{"HideTaskbarWindow", "ShowMainForm"}));
}

void TestTrayState::hideAppSteps_data() {
    QTest::addColumn<TPGTrayIconOptions>("options");
    QTest::addColumn<QStringList>("calls");
    // The application's own minimise notification asks for no second HideApp.
    QTest::newRow("minimise to tray") << (toMinimizeToTray | toHideTaskBarIconOnShowApp)
                                      << QStringList{"Minimize", "HideTaskbarWindow", "HideMainForm"};
    // With toCloseFormsOnHideApp the main form is hidden and the other forms closed, with neither
    // Minimize nor HideTaskbarWindow, although toMinimizeToTray is set as well.
    QTest::newRow("close forms instead")
        << (toMinimizeToTray | toCloseFormsOnHideApp) << QStringList{"HideMainForm", "CloseOtherForms"};
}

void TestTrayState::hideAppSteps() {
    QFETCH(TPGTrayIconOptions, options);
    QFETCH(QStringList, calls);
    Fixture f;
    f.tray.setOptions(options);
    f.tray.setActive(true);
    f.tray.Loaded();
    f.tray.HideApp();
    f.runLoop();
    // The whole list is compared, so a wrong order, a missing step or an extra one fails.
    QCOMPARE(f.app.calls, calls);
}

void TestTrayState::showAppSteps_data() {
    QTest::addColumn<TPGTrayIconOptions>("options");
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<QStringList>("calls");
    // The restore asks for ShowApp once more, which then finds nothing to restore.
    QTest::newRow("minimised, taskbar window kept hidden")
        << (toMinimizeToTray | toHideTaskBarIconOnShowApp) << true
        << QStringList{"Restore", "HideTaskbarWindow", "ShowMainForm", "HideTaskbarWindow", "ShowMainForm"};
    // No Restore is expected here: it is called only when the application is minimised.
    QTest::newRow("open, taskbar window kept hidden")
        << (toMinimizeToTray | toHideTaskBarIconOnShowApp) << false
        << QStringList{"HideTaskbarWindow", "ShowMainForm"};
    // Without toHideTaskBarIconOnShowApp the taskbar window is shown instead of hidden. The lone
    // flag is wrapped because QTest wants a value of exactly the column's type.
    QTest::newRow("open, taskbar window shown")
        << TPGTrayIconOptions(toMinimizeToTray) << false << QStringList{"ShowTaskbarWindow", "ShowMainForm"};
}

void TestTrayState::showAppSteps() {
    QFETCH(TPGTrayIconOptions, options);
    QFETCH(bool, minimized);
    QFETCH(QStringList, calls);
    Fixture f;
    f.tray.setOptions(options);
    f.tray.setActive(true);
    f.tray.Loaded();
    // Set directly, not through Minimize(), which would log a call and queue a HideApp before the
    // ShowApp under test.
    f.app.minimized = minimized;
    f.tray.ShowApp();
    // In the minimised row this runs two operations: the first restores, which queues the second,
    // and each then does the two window steps, giving five calls.
    f.runLoop();
    QCOMPARE(f.app.calls, calls);
}

void TestTrayState::minimiseAsksForHideApp_data() {
    QTest::addColumn<TPGTrayIconOptions>("options");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("hides");
    // HideApp follows a minimise only with both conditions met, toMinimizeToTray and an active
    // icon; each of the next rows takes one away.
    QTest::newRow("to tray, active") << TPGTrayIconOptions(toMinimizeToTray) << true << true;
    QTest::newRow("to tray, not active") << TPGTrayIconOptions(toMinimizeToTray) << false << false;
    QTest::newRow("not to tray") << TPGTrayIconOptions(toHideTaskBarIconOnShowApp) << true << false;
}

void TestTrayState::minimiseAsksForHideApp() {
    QFETCH(TPGTrayIconOptions, options);
    QFETCH(bool, active);
    QFETCH(bool, hides);
    Fixture f;
    f.tray.setOptions(options);
    f.tray.setActive(active);
    f.tray.Loaded();
    // The title bar's minimise: the application minimises, then tells the component.
    f.app.Minimize();
    // Drops the test's own Minimize from the log. What is left after the loop comes from the
    // deferred HideApp, so one that ran at once would be erased here and fail the first row.
    f.app.calls.clear();
    f.runLoop();
    QCOMPARE(f.app.calls.contains("HideMainForm"), hides);
    // HideApp's own minimise finds the application minimised already: one HideApp, no more.
    QVERIFY(f.queue.empty());
}

void TestTrayState::restoreAsksForShowApp() {
    Fixture f;
    f.tray.setOptions(toMinimizeToTray | toHideTaskBarIconOnShowApp);
    f.tray.setActive(true);
    f.tray.Loaded();
    // Without this Restore() would return early and notify nobody.
    f.app.minimized = true;
    f.app.Restore();
    f.app.calls.clear();
    f.runLoop();
    QCOMPARE(f.app.calls, (QStringList{"HideTaskbarWindow", "ShowMainForm"}));
}

void TestTrayState::defaultOptionsAreTheComponentsOwn() {
    Fixture f;
    // Read before any setOptions, so these are the values the state machine starts with.
    QCOMPARE(f.tray.Options(), toMinimizeToTray | toCloseFormsOnHideApp);
}

void TestTrayState::optionsSet() {
    const TPGTrayIconOptions both = toMinimizeToTray | toHideTaskBarIconOnShowApp;
    QVERIFY(both.testFlag(toMinimizeToTray));
    QVERIFY(both.testFlag(toHideTaskBarIconOnShowApp));
    QVERIFY(!both.testFlag(toCloseFormsOnHideApp));
    // Pins the numeric values: these two flags together fill the lowest two bits, so renumbering
    // them fails here even if every testFlag still holds.
    QCOMPARE(both.bits(), 0x3u);
    QVERIFY(TPGTrayIconOptions() == TPGTrayIconOptions());
    QVERIFY(!(both == TPGTrayIconOptions(toMinimizeToTray)));
}

// No GUI application is needed: deferred calls go through the fixture's queue, not through windows
// or Qt's event loop.
QTEST_GUILESS_MAIN(TestTrayState)
#include "test_tray_state.moc"
