// SPDX-License-Identifier: MIT
// The tray icon component and the application object: owner, loading, tooltip, deferred hide and
// show, the click wait on a real timer, the start into the tray, and the end of the run loop.
#include "app/Unit1.h"
#include "app/qt/Form1Window.h"
#include "fixtures.h"
#include "platform/qt/app/Application.h"
#include "platform/qt/app/PostToEventLoop.h"
#include "platform/qt/tray/TrayIcon95.h"
#include "schedule/ClockTick.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <memory>
#include <stdexcept>

using platform::qt::TrayIcon95;

namespace {

platform::qt::Application& qtApp() {
    return platform::qt::application();
}

/// What the notification area was told, kept by the test after the component has gone.
struct TrayLog {
    int shows = 0;
    int hides = 0;
    int toolTipSends = 0;
    int iconSends = 0;
    bool visible = false;
    QString toolTip;
    QString toolTipAtShow;
};

class RecordingBackend final : public platform::qt::TrayIconBackend {
public:
    explicit RecordingBackend(TrayLog& log) : log_(log) {}
    void setIcon(const QIcon&) override { ++log_.iconSends; }
    void setToolTip(const QString& toolTip) override {
        ++log_.toolTipSends;
        log_.toolTip = toolTip;
    }
    void show() override {
        ++log_.shows;
        log_.visible = true;
        log_.toolTipAtShow = log_.toolTip;
    }
    void hide() override {
        ++log_.hides;
        log_.visible = false;
    }
    void press(QSystemTrayIcon::ActivationReason reason,
               platform::ClickWait::Host host = platform::ClickWait::Host::ReportsDoubleClicks) {
        Q_EMIT activated(reason, host);
    }

private:
    TrayLog& log_;
};

/// A top-level form with a tray icon on a recording backend, as the program sets it up.
struct TrayFixture {
    explicit TrayFixture(bool mainForm = false) {
        form = mainForm ? qtApp().CreateForm<QWidget>() : new QWidget;
        auto backendOwned = std::make_unique<RecordingBackend>(log);
        backend = backendOwned.get();
        tray = new TrayIcon95(form, std::move(backendOwned));
        tray->setIcon(QIcon(QStringLiteral(":/icons/16/pelmar-clock.png")));
        tray->setActive(true);
        tray->setHint("Pelmar-Clock");
        tray->setOptions(TPGTrayIconOptions(toMinimizeToTray) | toHideTaskBarIconOnShowApp);
    }
    ~TrayFixture() { delete form.data(); }

    TrayLog log;
    QPointer<QWidget> form;
    RecordingBackend* backend = nullptr;
    TrayIcon95* tray = nullptr;
};

/// Counts the events raised through a component's event.
class Counter {
public:
    explicit Counter(TNotifyEvent& event) {
        event = [this](TObject*) { ++count_; };
    }
    int size() const { return count_; }

private:
    int count_ = 0;
};

/// Counts the shows of a widget: a window that flashes up and goes again is still seen.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

} // namespace

class TestTray : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void refusesOwnersThatAreNoForm_data();
    void refusesOwnersThatAreNoForm();
    void iconIsAddedOnceWhenLoadingEnds();
    void showIconAndActiveAtRunTime();
    void toolTipIsTheHintCut_data();
    void toolTipIsTheHintCut();
    void sameHintSendsNothing();
    void noToolTipWithoutShowHint();

    void laterRequestReplacesPendingOne();
    void requestRunsAfterEventsQueuedBeforeIt();
    void exceptionInOperationIsSwallowed();
    void operationMayRequestTheNext();

    void clickComesAfterTheWait_data();
    void clickComesAfterTheWait();
    void doubleClickCancelsTheWait();
    void withoutDoubleClickHandlerNoWait();
    void popupMenuTakesTheRightButton();

    void startsInTrayWithoutShowingTheWindow();
    void showAppAndMinimiseToTray();
    void appMinimizeIsRaisedOncePerHide();
    void closeFormsOnHideAppInstead();
    void closingTheMainFormEndsTheRun();
    void sigtermEndsTheRun();

    void form1TraySettingsAndBindings();
    void programIconIsThePngs_data();
    void programIconIsThePngs();
};

void TestTray::init() {
    // The application object outlives every test: start each one restored, with no tray left.
    qtApp().Restore();
}

// ---- owner, loading, tooltip

void TestTray::refusesOwnersThatAreNoForm_data() {
    QTest::addColumn<int>("owner");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("no owner") << 0 << false;
    QTest::newRow("plain object") << 1 << false;
    QTest::newRow("child widget") << 2 << false;
    QTest::newRow("top-level form") << 3 << true;
}

void TestTray::refusesOwnersThatAreNoForm() {
    QFETCH(int, owner);
    QFETCH(bool, accepted);
    QWidget form;
    QObject object;
    auto* child = new QWidget(&form);
    QObject* const owners[] = {nullptr, &object, child, &form};
    TrayLog log;
    QString error;
    try {
        TrayIcon95 tray(owners[owner], std::make_unique<RecordingBackend>(log));
        QCOMPARE(tray.parent(), owners[owner]);
    } catch (const std::invalid_argument& e) {
        error = QString::fromUtf8(e.what());
    }
    QCOMPARE(error.isEmpty(), accepted);
    if (!accepted)
        QCOMPARE(error, QStringLiteral("TrayIcons must be owned by a Form !"));
    QVERIFY(object.children().isEmpty());
    QCOMPARE(child->children().size(), 0);
}

void TestTray::iconIsAddedOnceWhenLoadingEnds() {
    TrayFixture f;
    // Settings made while the form loads reach no tray.
    QCOMPARE(f.log.shows, 0);
    QCOMPARE(f.log.toolTipSends, 0);
    QVERIFY(f.tray->Active());
    f.tray->Loaded();
    QCOMPARE(f.log.shows, 1);
    QCOMPARE(f.log.toolTipAtShow, QStringLiteral("Pelmar-Clock"));
    QVERIFY(f.log.iconSends >= 1);
    f.tray->Loaded();
    f.tray->ShowIcon();
    f.tray->setActive(true);
    QCOMPARE(f.log.shows, 1);
    delete f.form.data();
    QCOMPARE(f.log.hides, 1);
    QVERIFY(!f.log.visible);
}

void TestTray::showIconAndActiveAtRunTime() {
    TrayFixture f;
    f.tray->setActive(false);
    f.tray->Loaded();
    QCOMPARE(f.log.shows, 0);
    f.tray->ShowIcon();
    QVERIFY(f.tray->Active());
    QCOMPARE(f.log.shows, 1);
    f.tray->setActive(false);
    QVERIFY(!f.log.visible);
    f.tray->setActive(true);
    QCOMPARE(f.log.shows, 2);
    QVERIFY(f.log.visible);
}

void TestTray::toolTipIsTheHintCut_data() {
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("toolTip");
    const QString a62(62, QLatin1Char('a'));
    const QString a63(63, QLatin1Char('a'));
    const QString smile = QStringLiteral("\U0001F600"); // two UTF-16 units
    const QString clock =
        QStringLiteral("Проговаривать каждый час, через каждые пять минут, напомнить в 10:00");
    QTest::newRow("short") << "10:21:05"
                           << "10:21:05";
    QTest::newRow("ascii 62") << a62 << a62;
    QTest::newRow("ascii 63") << a63 << a63;
    QTest::newRow("ascii 64") << a63 + QLatin1Char('b') << a63;
    QTest::newRow("ascii 100") << QString(100, QLatin1Char('x')) << QString(63, QLatin1Char('x'));
    QTest::newRow("cyrillic 69") << clock << clock.left(63);
    QTest::newRow("emoji at 63") << a62 + smile + QLatin1Char('b') << a62 + smile;
    QTest::newRow("emoji at 64") << a63 + smile << a63;
    QTest::newRow("emojis only") << QString(smile).repeated(70) << QString(smile).repeated(63);
}

void TestTray::toolTipIsTheHintCut() {
    QFETCH(QString, hint);
    QFETCH(QString, toolTip);
    TrayFixture f;
    f.tray->Loaded();
    const int before = f.log.toolTipSends;
    f.tray->setHint(hint.toStdString());
    QCOMPARE(QString::fromStdString(f.tray->Hint()), hint); // kept whole
    QCOMPARE(f.log.toolTipSends, before + 1);
    QCOMPARE(f.log.toolTip, toolTip);
    QCOMPARE(f.tray->ToolTip(), toolTip);
    QVERIFY(f.log.toolTip.isEmpty() || !f.log.toolTip.back().isHighSurrogate());
}

void TestTray::sameHintSendsNothing() {
    TrayFixture f;
    f.tray->Loaded();
    f.tray->setHint("10:21:05");
    const int sends = f.log.toolTipSends;
    f.tray->setHint("10:21:05");
    QCOMPARE(f.log.toolTipSends, sends);
    f.tray->setHint("10:21:06");
    QCOMPARE(f.log.toolTipSends, sends + 1);
}

void TestTray::noToolTipWithoutShowHint() {
    TrayFixture f;
    f.tray->setShowHint(false);
    f.tray->Loaded();
    QCOMPARE(f.log.toolTipAtShow, QString());
    const int sends = f.log.toolTipSends;
    f.tray->setHint("10:21:05");
    QCOMPARE(f.log.toolTipSends, sends);
    QCOMPARE(f.tray->Hint(), std::string("10:21:05"));
    f.tray->setShowHint(true);
    QCOMPARE(f.log.toolTip, QStringLiteral("10:21:05"));
}

// ---- deferred operations

void TestTray::laterRequestReplacesPendingOne() {
    platform::DeferredOperation deferred(platform::qt::postToEventLoop(qApp));
    QStringList ran;
    deferred.request([&] { ran << QStringLiteral("hide"); });
    deferred.request([&] { ran << QStringLiteral("show"); });
    QVERIFY(ran.isEmpty()); // not inside the request
    QVERIFY(deferred.pending());
    QTRY_VERIFY(!deferred.pending());
    QCoreApplication::processEvents();
    QCOMPARE(ran, QStringList{QStringLiteral("show")});
}

void TestTray::requestRunsAfterEventsQueuedBeforeIt() {
    platform::DeferredOperation deferred(platform::qt::postToEventLoop(qApp));
    QStringList ran;
    QMetaObject::invokeMethod(
        this, [&] { ran << QStringLiteral("queued before"); }, Qt::QueuedConnection);
    deferred.request([&] { ran << QStringLiteral("operation"); });
    QTRY_COMPARE(ran.size(), 2);
    QCOMPARE(ran.first(), QStringLiteral("queued before"));
}

void TestTray::exceptionInOperationIsSwallowed() {
    platform::DeferredOperation deferred(platform::qt::postToEventLoop(qApp));
    int runs = 0;
    deferred.request([&] {
        ++runs;
        throw std::runtime_error("no window");
    });
    QTRY_COMPARE(runs, 1);
    QVERIFY(!deferred.pending());
    deferred.request([&] { runs += 10; });
    QTRY_COMPARE(runs, 11);
}

void TestTray::operationMayRequestTheNext() {
    platform::DeferredOperation deferred(platform::qt::postToEventLoop(qApp));
    QStringList ran;
    deferred.request([&] {
        ran << QStringLiteral("first");
        deferred.request([&] { ran << QStringLiteral("second"); });
    });
    QTRY_COMPARE(ran.size(), 2);
    QCOMPARE(ran.last(), QStringLiteral("second"));
    QVERIFY(!deferred.pending());
}

// ---- clicks on a real timer

void TestTray::clickComesAfterTheWait_data() {
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::newRow("left") << QSystemTrayIcon::Trigger;
    QTest::newRow("right") << QSystemTrayIcon::Context;
    QTest::newRow("middle") << QSystemTrayIcon::MiddleClick;
}

void TestTray::clickComesAfterTheWait() {
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    TrayFixture f;
    f.tray->Loaded();
    QElapsedTimer sincePress;
    qint64 clickedAfter = -1;
    int doubles = 0;
    TObject* clickedBy = nullptr;
    f.tray->OnClick = [&](TObject* sender) {
        clickedBy = sender;
        clickedAfter = sincePress.elapsed();
    };
    f.tray->OnDblClick = [&](TObject*) { ++doubles; };
    sincePress.start();
    f.backend->press(reason);
    QCOMPARE(clickedAfter, -1);
    QTRY_VERIFY_WITH_TIMEOUT(clickedAfter >= 0, 2000);
    QVERIFY2(clickedAfter >= TrayIcon95::kClickWaitMs, qPrintable(QString::number(clickedAfter)));
    QCOMPARE(clickedBy, static_cast<TObject*>(f.tray));
    QCOMPARE(doubles, 0);
    qInfo("click raised %lld ms after the press", clickedAfter);
}

void TestTray::doubleClickCancelsTheWait() {
    TrayFixture f;
    f.tray->Loaded();
    Counter clicks(f.tray->OnClick);
    Counter doubles(f.tray->OnDblClick);
    f.backend->press(QSystemTrayIcon::Trigger);
    f.backend->press(QSystemTrayIcon::Trigger);
    f.backend->press(QSystemTrayIcon::DoubleClick);
    QCOMPARE(doubles.size(), 1); // at once, and only once for the press and its report
    // A later single click is the first click to be raised: the double-click's wait was gone.
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    QTRY_VERIFY(sinceSecond.elapsed() >= QApplication::doubleClickInterval());
    QCOMPARE(clicks.size(), 0);
    f.backend->press(QSystemTrayIcon::Trigger);
    QTRY_COMPARE_WITH_TIMEOUT(clicks.size(), 1, 2000);
    QCOMPARE(doubles.size(), 1);
}

void TestTray::withoutDoubleClickHandlerNoWait() {
    TrayFixture f;
    f.tray->Loaded();
    Counter clicks(f.tray->OnClick);
    f.backend->press(QSystemTrayIcon::Trigger);
    QCOMPARE(clicks.size(), 1);
}

void TestTray::popupMenuTakesTheRightButton() {
    TrayFixture f;
    f.tray->Loaded();
    f.tray->OnDblClick = [](TObject*) {};
    QMenu menu;
    menu.addAction(QStringLiteral("entry"));
    QSignalSpy shown(&menu, &QMenu::aboutToShow);
    Counter clicks(f.tray->OnClick);
    f.tray->setPopupMenu(&menu);
    f.tray->setAutoPopup(true);
    f.backend->press(QSystemTrayIcon::Context);
    QCOMPARE(shown.size(), 1);
    menu.hide();
    // Without AutoPopup the right button is a click again.
    f.tray->setAutoPopup(false);
    f.backend->press(QSystemTrayIcon::Context);
    QTRY_COMPARE_WITH_TIMEOUT(clicks.size(), 1, 2000);
    QCOMPARE(shown.size(), 1);
}

// ---- hiding and showing the application

void TestTray::startsInTrayWithoutShowingTheWindow() {
    // The program's start: the form minimises the application and asks for HideApp while it is
    // built; Run() then makes it visible and starts the loop.
    TrayFixture f(true);
    QCOMPARE(qtApp().MainForm(), f.form.data());
    ShowCounter counter(f.form);
    f.tray->Loaded();
    qtApp().Minimize();
    f.tray->ShowIcon();
    f.tray->HideApp();
    QPointer<QWidget> form = f.form;
    bool stateSeen = false;
    QTimer::singleShot(200, this, [&] {
        stateSeen = qtApp().Minimized() && qtApp().MainFormVisible() && !form->isVisible();
        qtApp().Terminate();
    });
    QCOMPARE(qtApp().Run(), 0);
    QVERIFY(stateSeen);
    QCOMPARE(counter.shows, 0);
    QVERIFY(!form); // Run() ends by destroying the main form, and the icon with it
    QVERIFY(!f.log.visible);
}

void TestTray::showAppAndMinimiseToTray() {
    TrayFixture f(true);
    ShowCounter counter(f.form);
    f.tray->Loaded();
    qtApp().Minimize();
    f.tray->HideApp();
    QTRY_VERIFY(qtApp().Minimized());
    QCoreApplication::processEvents();
    QVERIFY(!f.form->isVisible());

    f.tray->ShowApp();
    QVERIFY(!f.form->isVisible()); // carried out later, by the loop
    QTRY_VERIFY(f.form->isVisible());
    QVERIFY(!qtApp().Minimized());
    QCOMPARE(f.form->windowState() & Qt::WindowMinimized, Qt::WindowStates());
    QVERIFY(!qtApp().TaskbarWindowVisible());
    QTRY_COMPARE(QApplication::activeWindow(), f.form.data());
    const int shows = counter.shows;
    QVERIFY(shows >= 1);

    // The title bar's minimise button: the application minimises and the window goes to the tray.
    f.form->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!f.form->isVisible());
    QVERIFY(qtApp().Minimized());
    QVERIFY(qtApp().MainFormVisible()); // only hidden: still visible as far as the program goes
    QCoreApplication::processEvents();
    QVERIFY(!f.form->isVisible());

    // A double-click brings it back in its normal state.
    f.tray->ShowApp();
    QTRY_VERIFY(f.form->isVisible());
    QCOMPARE(f.form->windowState() & Qt::WindowMinimized, Qt::WindowStates());
    QVERIFY(counter.shows > shows);
}

void TestTray::appMinimizeIsRaisedOncePerHide() {
    TrayFixture f(true);
    QSignalSpy minimizes(f.tray, &TrayIcon95::OnAppMinimize);
    f.tray->Loaded();
    // The start: the form minimises the application and asks for HideApp itself.
    qtApp().Minimize();
    f.tray->ShowIcon();
    f.tray->HideApp();
    QTRY_VERIFY(qtApp().Minimized());
    QTest::qWait(50);
    QCOMPARE(minimizes.size(), 1);

    f.tray->ShowApp();
    QTRY_VERIFY(f.form->isVisible());
    QCOMPARE(minimizes.size(), 1);
    // The title bar's minimise button.
    f.form->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!f.form->isVisible());
    QTest::qWait(50);
    QCOMPARE(minimizes.size(), 2);

    // HideApp on an open window minimises it once too.
    f.tray->ShowApp();
    QTRY_VERIFY(f.form->isVisible());
    f.tray->HideApp();
    QTRY_VERIFY(!f.form->isVisible());
    QTest::qWait(50);
    QCOMPARE(minimizes.size(), 3);
}

void TestTray::closeFormsOnHideAppInstead() {
    TrayFixture f(true);
    f.tray->setOptions(TPGTrayIconOptions(toMinimizeToTray) | toCloseFormsOnHideApp); // the default
    f.tray->Loaded();
    f.tray->ShowApp();
    QTRY_VERIFY(f.form->isVisible());
    QWidget other;
    other.show();
    QWidget overlay(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    overlay.show();
    f.tray->HideApp();
    QTRY_VERIFY(!f.form->isVisible());
    QVERIFY(!other.isVisible());
    QVERIFY(overlay.isVisible()); // like the XEmbed icon's own window
    QVERIFY(!qtApp().Minimized());
    QVERIFY(qtApp().MainFormVisible());
}

void TestTray::closingTheMainFormEndsTheRun() {
    TrayFixture f(true);
    f.tray->Loaded();
    QPointer<QWidget> form = f.form;
    QTimer::singleShot(0, this, [&] { f.tray->ShowApp(); });
    QTimer::singleShot(300, this, [&] {
        QVERIFY(form->isVisible());
        form->close();
    });
    // A run that did not end would time the test out.
    QCOMPARE(qtApp().Run(), 0);
    QVERIFY(!form);
    QCOMPARE(f.log.hides, 1);
    QVERIFY(!f.log.visible);
}

void TestTray::sigtermEndsTheRun() {
    qtApp().Initialize();
    TrayFixture f(true);
    f.tray->Loaded();
    QTimer::singleShot(100, this, [] { std::raise(SIGTERM); });
    QCOMPARE(qtApp().Run(), 0);
    QVERIFY(!f.log.visible);
}

// ---- the program's own tray icon

void TestTray::form1TraySettingsAndBindings() {
    MockClock clock;
    clock.set(10, 21, 5);
    RecordingSound sound;
    LastMinute = 7;
    TForm1* form1 = Application->CreateForm<TForm1>();
    std::unique_ptr<TForm1> owned(form1);
    app::qt::Form1Window* form = &app::qt::windowOf(*form1);
    QCOMPARE(qtApp().MainForm(), form);
    TrayIcon95* tray = form->tray;
    QVERIFY(tray);
    QCOMPARE(static_cast<TPGTrayIcon95*>(tray), form1->PGTrayIcon951);
    QCOMPARE(tray->parent(), form);
    QVERIFY(tray->Active());
    QCOMPARE(tray->Hint(), std::string("Pelmar-Clock"));
    QVERIFY(tray->ShowHint());
    QVERIFY(tray->AutoPopup());
    QVERIFY(!tray->PopupMenu());
    QCOMPARE(tray->State(), tsEnabled);
    QVERIFY(!tray->Icon().isNull());
    QVERIFY(!tray->DisabledIcon().isNull());
    QCOMPARE(tray->Options(), TPGTrayIconOptions(toMinimizeToTray) | toHideTaskBarIconOnShowApp);

    // FormCreate: the application is minimised, a hide is pending, the minute gate is open.
    QCOMPARE(LastMinute, 255);
    QVERIFY(qtApp().Minimized());
    QCoreApplication::processEvents();
    QVERIFY(!form->isVisible());

    // The tray's own icon, as Qt reports presses on it.
    auto* icon = tray->findChild<QSystemTrayIcon*>();
    QVERIFY(icon);
    // The hint as the tray holds it: "Pelmar-Clock" until the first tick of the clock, which may
    // come during the events just processed.
    QCOMPARE(icon->toolTip(), QString::fromStdString(tray->Hint()));
    QVERIFY(icon->contextMenu() == nullptr);

    // A single click says the time, after the wait, and leaves the window hidden.
    Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
    QVERIFY(sound.plays.empty());
    QTRY_VERIFY_WITH_TIMEOUT(!sound.plays.empty(), 2000);
    QCOMPARE(sound.clips(), QStringList({"10", "chas2", "20", "01", "min3"}));
    QVERIFY(!form->isVisible());

    // A double-click opens the window and says nothing.
    sound.plays.clear();
    Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
    Q_EMIT icon->activated(QSystemTrayIcon::DoubleClick);
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(form->pos(), QPoint(219, 171));
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
    QElapsedTimer since;
    since.start();
    QTRY_VERIFY(since.elapsed() > TrayIcon95::kClickWaitMs + 100);
    QVERIFY(sound.plays.empty());

    // The tick writes the time into the tooltip.
    form1->Timer1Timer(form1->Timer1);
    QCOMPARE(tray->Hint(), std::string("10:21:05"));
    QCOMPARE(icon->toolTip(), QStringLiteral("10:21:05"));
}

// The images the tray gets are the program's PNGs themselves, pixel for pixel, at each size.
void TestTray::programIconIsThePngs_data() {
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void TestTray::programIconIsThePngs() {
    QFETCH(int, size);
    const QString file =
        QStringLiteral(PELMAR_SOURCE_DIR "/data/icons/hicolor/%1x%1/apps/pelmar-clock.png").arg(size);
    const QImage expected = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY2(!expected.isNull(), qPrintable(file));
    const QImage drawn = ProgramIcon()
                             .pixmap(QSize(size, size))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(drawn.size(), QSize(size, size));
    QCOMPARE(drawn, expected);
}

QTEST_MAIN(TestTray)
#include "test_tray.moc"
