// SPDX-License-Identifier: MIT
// The keyboard focus across a spoken phrase, on the real window: say1 is disabled while each clip
// plays, yet the focus stays on the control that had it and no control sees the focus come or go.
#include "fixtures.h"
#include "schedule/ClockTick.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

/// Counts focus-in and focus-out events on every control of a window.
class FocusEventCounter : public QObject {
public:
    explicit FocusEventCounter(QWidget* window) {
        for (QWidget* control : window->findChildren<QWidget*>())
            control->installEventFilter(this);
    }
    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            seen << watched->objectName() +
                        (event->type() == QEvent::FocusIn ? QLatin1String(" in") : QLatin1String(" out"));
        return false;
    }
};

// What made the phrase.
enum class Source { SpaceOnSay1, TrayClick, HourlyAnnouncement };

bool accessibleDisabled(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face && face->state().disabled;
}

} // namespace

Q_DECLARE_METATYPE(Source)

class TestFocusWhileSpeaking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void focusStaysWhereItWas_data();
    void focusStaysWhereItWas();
    void secondSpaceSpeaksAgainAndDigitsChangeNothing();

private:
    void speak(Source source);

    std::unique_ptr<WindowFixture> fixture_;
    app::qt::Form1Window* form_ = nullptr; // the window on screen; fixture_->form its logic
};

void TestFocusWhileSpeaking::init() {
    fixture_ = std::make_unique<WindowFixture>();
    form_ = &fixture_->window;
    // The hourly announcement is the one the schedule makes without any other setting.
    form_->CheckBox3->setChecked(true);
    fixture_->clock.set(21, 59, 58);
    fixture_->form.Timer1Timer(fixture_->form.Timer1);
    fixture_->clock.set(22, 0, 1);
}

void TestFocusWhileSpeaking::cleanup() {
    fixture_.reset();
}

void TestFocusWhileSpeaking::speak(Source source) {
    switch (source) {
    case Source::SpaceOnSay1:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        break;
    case Source::TrayClick:
        raiseEvent(fixture_->form.PGTrayIcon951->OnClick, fixture_->form.PGTrayIcon951);
        break;
    case Source::HourlyAnnouncement:
        fixture_->form.Timer1Timer(fixture_->form.Timer1);
        break;
    }
}

void TestFocusWhileSpeaking::focusStaysWhereItWas_data() {
    QTest::addColumn<Source>("source");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("holder");
    QTest::newRow("Space on say1") << Source::SpaceOnSay1 << true << "say1";
    for (const bool shown : {true, false}) {
        for (const char* holder : {"say1", "SpinEdit1", "CheckBox1"}) {
            const QByteArray where = QByteArray(shown ? "shown" : "hidden") + ", focus on " + holder;
            QTest::newRow("tray click, " + where) << Source::TrayClick << shown << holder;
            QTest::newRow("hourly, " + where) << Source::HourlyAnnouncement << shown << holder;
        }
    }
}

void TestFocusWhileSpeaking::focusStaysWhereItWas() {
    QFETCH(Source, source);
    QFETCH(bool, shown);
    QFETCH(QString, holder);
    auto* holderWidget = form_->findChild<QWidget*>(holder);
    QVERIFY(holderWidget);
    if (shown) {
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_));
    }
    holderWidget->setFocus();
    QCOMPARE(form_->focusWidget(), holderWidget);
    if (shown)
        QCOMPARE(QApplication::focusWidget(), holderWidget);

    FocusEventCounter focusEvents(form_);
    // One line for each clip: what say1 and the focus looked like while it played.
    QStringList duringClips;
    fixture_->sound.whilePlaying = [&](const std::string&) {
        const QWidget* focus = shown ? QApplication::focusWidget() : form_->focusWidget();
        duringClips << QStringLiteral("say1 %1%2, focus on %3")
                           .arg(form_->say1->isEnabled() ? "enabled" : "disabled",
                                accessibleDisabled(form_->say1) ? "" : " (not so to accessibility)",
                                focus ? focus->objectName() : QStringLiteral("nothing"));
    };
    speak(source);
    fixture_->sound.whilePlaying = nullptr;

    const QString expectedDuring = QStringLiteral("say1 disabled, focus on ") + holder;
    QCOMPARE(duringClips, QStringList(5, expectedDuring));
    QCOMPARE(fixture_->sound.clips().join(QLatin1Char(' ')), QStringLiteral("20 2 chas3 0 min1"));
    QVERIFY(form_->say1->isEnabled());
    QVERIFY(!accessibleDisabled(form_->say1));
    QCOMPARE(form_->focusWidget(), holderWidget);
    if (shown)
        QCOMPARE(QApplication::focusWidget(), holderWidget);
    QCOMPARE(focusEvents.seen, QStringList());
    QVERIFY(!form_->CheckBox1->isChecked());
    QCOMPARE(form_->SpinEdit1->Value(), 1);
}

// What the user meets: Space says the time again, and a digit typed next goes nowhere.
void TestFocusWhileSpeaking::secondSpaceSpeaksAgainAndDigitsChangeNothing() {
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    QCOMPARE(QApplication::focusWidget(), form_->say1);

    speak(Source::SpaceOnSay1);
    speak(Source::SpaceOnSay1);
    QCOMPARE(fixture_->sound.clips().join(QLatin1Char(' ')),
             QStringLiteral("20 2 chas3 0 min1 20 2 chas3 0 min1"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    QCOMPARE(QApplication::focusWidget(), form_->say1);
    // Up on a button walks to the control before it, as in any dialog; never into the interval.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(form_->SpinEdit1->Value(), 1);
    QCOMPARE(form_->SpinEdit1->findChild<QLineEdit*>()->text(), QStringLiteral("1"));
    QVERIFY(!form_->CheckBox1->isChecked());
    QCOMPARE(form_->Edit3->text(), QString());
}

QTEST_MAIN(TestFocusWhileSpeaking)
#include "test_focus_while_speaking.moc"
