// SPDX-License-Identifier: MIT
// The window's controls are built when it is first shown, not at start: until then each component
// stands in for its control. What the logic sees (values, notifications) and what the window shows
// once opened must be the same as with the controls built at once.
#include "fixtures.h"
#include "platform/qt/tray/TrayIconBackend.h"
#include "platform/qt/widgets/Colors.h"

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using Action = std::function<void(TForm1&, MockClock&)>;

// Every event of every component, recorded by name before the handler bound to it (if any) runs.
class EventLog {
public:
    explicit EventLog(TForm1& form) {
        wrap(form.say1->OnClick, "say1 click");
        wrap(form.Button2->OnClick, "Button2 click");
        wrap(form.CheckBox1->OnClick, "CheckBox1 click");
        wrap(form.CheckBox2->OnClick, "CheckBox2 click");
        wrap(form.CheckBox3->OnClick, "CheckBox3 click");
        for (auto [spin, name] :
             {std::pair{form.SpinEdit1, "SpinEdit1"}, std::pair{form.SpinEdit2, "SpinEdit2"},
              std::pair{form.SpinEdit3, "SpinEdit3"}}) {
            wrap(spin->OnChange, QStringLiteral("%1 change").arg(QLatin1String(name)));
            wrap(spin->OnClick, QStringLiteral("%1 click").arg(QLatin1String(name)));
        }
    }
    QStringList seen;

private:
    void wrap(TNotifyEvent& event, const QString& name) {
        event = [this, name, handler = event](TObject* sender) {
            seen << name;
            raiseEvent(handler, sender);
        };
    }
};

QString onOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// The whole window as the logic reads it through the components.
QString logicView(const TForm1& form) {
    const auto spin = [](const TSpinEdit* s) {
        return QStringLiteral("%1 in %2..%3").arg(s->Value()).arg(s->MinValue()).arg(s->MaxValue());
    };
    return QStringLiteral("caption '%1'; say1 %2 hint '%3'; Button2 %4 hint '%5'; CheckBox1 %6, 2 %7, 3 %8; "
                          "SpinEdit1 %9, 2 %10, 3 %11; Edit3 '%12' %13")
        .arg(QString::fromStdString(form.Caption()), onOff(form.say1->Enabled()),
             QString::fromStdString(form.say1->Hint()), onOff(form.Button2->Enabled()),
             QString::fromStdString(form.Button2->Hint()), onOff(form.CheckBox1->Checked()),
             onOff(form.CheckBox2->Checked()), onOff(form.CheckBox3->Checked()), spin(form.SpinEdit1))
        .arg(spin(form.SpinEdit2), spin(form.SpinEdit3), QString::fromStdString(form.Edit3->Text()),
             form.Edit3->Color() == clWindow ? QStringLiteral("white") : QStringLiteral("menu"));
}

QString textOf(const platform::qt::SpinEditWidget* spin) {
    const auto* edit = spin->findChild<QLineEdit*>();
    return edit ? edit->text() : QStringLiteral("(no text)");
}

// The same read from the widgets themselves.
QString widgetView(const app::qt::Form1Window& w) {
    const auto spin = [](const platform::qt::SpinEditWidget* s) {
        return QStringLiteral("%1 in %2..%3").arg(textOf(s)).arg(s->MinValue()).arg(s->MaxValue());
    };
    return QStringLiteral("caption '%1'; say1 %2 hint '%3'; Button2 %4 hint '%5'; CheckBox1 %6, 2 %7, 3 %8; "
                          "SpinEdit1 %9, 2 %10, 3 %11; Edit3 '%12' %13")
        .arg(w.windowTitle(), onOff(w.say1->isEnabled()), w.say1->toolTip(), onOff(w.Button2->isEnabled()),
             w.Button2->toolTip(), onOff(w.CheckBox1->isChecked()), onOff(w.CheckBox2->isChecked()),
             onOff(w.CheckBox3->isChecked()), spin(w.SpinEdit1))
        .arg(spin(w.SpinEdit2), spin(w.SpinEdit3), w.Edit3->text(),
             platform::qt::hasWindowBackground(w.Edit3) ? QStringLiteral("white") : QStringLiteral("menu"));
}

// The Tab order from say1 round the settings tab, by the names of the controls (a spin edit's
// text takes the focus for it), and the control holding the window's focus first.
QStringList tabOrder(const app::qt::Form1Window& w) {
    QStringList names{QStringLiteral("focus on ") +
                      (w.focusWidget() ? w.focusWidget()->objectName() : QStringLiteral("nothing"))};
    QWidget* widget = w.say1;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isVisibleTo(&w)) {
            QWidget* named = qobject_cast<platform::qt::SpinEditWidget*>(widget->parentWidget())
                                 ? widget->parentWidget()
                                 : widget;
            names << named->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget && widget != w.say1);
    return names;
}

// A form with its controls not yet built (as the program has it until the first show).
struct UnbuiltForm {
    MockClock clock;
    RecordingSound sound;
    TForm1 form;
    app::qt::Form1Window& window = app::qt::windowOf(form);
};

} // namespace

Q_DECLARE_METATYPE(Action)

class TestWindowBuild : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nothingIsBuiltUntilTheFirstShow();
    void aPressOnTheIconBuildsThem_data();
    void aPressOnTheIconBuildsThem();
    void storedValuesAreTheDescriptions();
    void laterIsTheSameAsAtOnce_data();
    void laterIsTheSameAsAtOnce();
};

void TestWindowBuild::nothingIsBuiltUntilTheFirstShow() {
    UnbuiltForm f;
    f.form.Timer1->setEnabled(false);
    QCoreApplication::processEvents();
    QVERIFY(!f.window.controlsBuilt());
    QCOMPARE(f.window.findChildren<QWidget*>(), QList<QWidget*>());
    QVERIFY(!f.window.say1);
    // A hide, as the tray does at start, builds nothing either.
    f.window.hide();
    QVERIFY(!f.window.controlsBuilt());

    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVERIFY(f.window.controlsBuilt());
    QVERIFY(f.window.say1);
    QCOMPARE(f.window.focusWidget(), f.window.say1);
    QCOMPARE(tabOrder(f.window).mid(0, 9),
             (QStringList{"focus on say1", "say1", "SpinEdit1", "Edit3", "CheckBox1", "CheckBox2",
                          "CheckBox3", "SpinEdit2", "SpinEdit3"}));
}

// The first press of a double-click comes a moment before the second: the controls are built
// in between, so that the window opens as quickly as it did with them built at start.
void TestWindowBuild::aPressOnTheIconBuildsThem_data() {
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<platform::ClickWait::Host>("host");
    QTest::addRow("left press, XEmbed")
        << QSystemTrayIcon::Trigger << platform::ClickWait::Host::ReportsDoubleClicks;
    QTest::addRow("right press, XEmbed")
        << QSystemTrayIcon::Context << platform::ClickWait::Host::ReportsDoubleClicks;
    QTest::addRow("middle press, XEmbed")
        << QSystemTrayIcon::MiddleClick << platform::ClickWait::Host::ReportsDoubleClicks;
    QTest::addRow("activation, StatusNotifierItem")
        << QSystemTrayIcon::Trigger << platform::ClickWait::Host::ActivationsOnly;
}

void TestWindowBuild::aPressOnTheIconBuildsThem() {
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(platform::ClickWait::Host, host);
    UnbuiltForm f;
    f.form.Timer1->setEnabled(false);
    auto* icon = f.window.tray->findChild<platform::qt::TrayIconBackend*>();
    QVERIFY(icon);
    QVERIFY(!f.window.controlsBuilt());
    const QString before = logicView(f.form);
    Q_EMIT icon->activated(reason, host);
    // The fonts are loaded on a thread of their own first, so the press is not held up.
    QTRY_VERIFY(f.window.controlsBuilt());
    QVERIFY(!f.window.isVisible());
    QCOMPARE(widgetView(f.window), before);
    QCOMPARE(logicView(f.form), before);
}

// The components' own start values are the window description's, as the widgets get them.
void TestWindowBuild::storedValuesAreTheDescriptions() {
    QWidget described;
    Ui::TForm1 ui;
    ui.setupUi(&described);
    const auto spin = [](const platform::qt::SpinEditWidget* s) {
        return QStringLiteral("%1 in %2..%3").arg(s->Value()).arg(s->MinValue()).arg(s->MaxValue());
    };
    const QString expected =
        QStringLiteral("caption '%1'; say1 %2 hint '%3'; Button2 %4 hint '%5'; CheckBox1 %6, 2 %7, 3 %8; "
                       "SpinEdit1 %9, 2 %10, 3 %11; Edit3 '%12' menu")
            .arg(described.windowTitle(), onOff(ui.say1->isEnabled()), ui.say1->toolTip(),
                 onOff(ui.Button2->isEnabled()), ui.Button2->toolTip(), onOff(ui.CheckBox1->isChecked()),
                 onOff(ui.CheckBox2->isChecked()), onOff(ui.CheckBox3->isChecked()), spin(ui.SpinEdit1))
            .arg(spin(ui.SpinEdit2), spin(ui.SpinEdit3), ui.Edit3->text());

    UnbuiltForm f;
    f.form.Timer1->setEnabled(false);
    // FormCreate has run; it changes none of the controls' values.
    QCOMPARE(logicView(f.form), expected);
}

void TestWindowBuild::laterIsTheSameAsAtOnce_data() {
    QTest::addColumn<Action>("action");
    QTest::addRow("nothing") << Action([](TForm1&, MockClock&) {});
    QTest::addRow("interval ticked") << Action([](TForm1& f, MockClock&) { f.CheckBox1->setChecked(true); });
    QTest::addRow("interval ticked and unticked") << Action([](TForm1& f, MockClock&) {
        f.CheckBox1->setChecked(true);
        f.CheckBox1->setChecked(false);
    });
    QTest::addRow("ticked twice") << Action([](TForm1& f, MockClock&) {
        f.CheckBox3->setChecked(true);
        f.CheckBox3->setChecked(true);
    });
    QTest::addRow("interval of 15, then ticked") << Action([](TForm1& f, MockClock&) {
        f.SpinEdit1->setValue(15);
        f.CheckBox1->setChecked(true);
    });
    QTest::addRow("interval changed while ticked") << Action([](TForm1& f, MockClock&) {
        f.CheckBox1->setChecked(true);
        f.SpinEdit1->setValue(30);
    });
    QTest::addRow("values beyond the ranges") << Action([](TForm1& f, MockClock&) {
        f.SpinEdit1->setValue(99);
        f.SpinEdit2->setValue(-4);
        f.SpinEdit3->setValue(60);
    });
    QTest::addRow("the value it has") << Action([](TForm1& f, MockClock&) { f.SpinEdit1->setValue(1); });
    QTest::addRow("reminder hour") << Action([](TForm1& f, MockClock&) { f.SpinEdit2->setValue(7); });
    QTest::addRow("say1 disabled, hints") << Action([](TForm1& f, MockClock&) {
        f.say1->setEnabled(false);
        f.say1->setHint("10:21:05");
        f.Button2->setHint(std::string("\xff broken"));
    });
    QTest::addRow("Edit3 written") << Action([](TForm1& f, MockClock&) {
        f.Edit3->setText("23:59");
        f.Edit3->setColor(clWindow);
    });
    QTest::addRow("clock ticks across the hour") << Action([](TForm1& f, MockClock& clock) {
        f.CheckBox3->setChecked(true);
        clock.set(10, 59, 59);
        f.Timer1Timer(f.Timer1);
        clock.set(11, 0, 0);
        f.Timer1Timer(f.Timer1);
    });
    QTest::addRow("spoken on demand") << Action([](TForm1& f, MockClock& clock) {
        clock.set(9, 5, 7);
        f.say1Click(f.say1);
    });
}

void TestWindowBuild::laterIsTheSameAsAtOnce() {
    QFETCH(Action, action);
    struct Seen {
        QString logic;
        QStringList events;
        QStringList clips;
        QString widgets;
        QStringList tabs;
    };
    const auto run = [&action](bool buildFirst) {
        Seen seen;
        UnbuiltForm f;
        f.form.Timer1->setEnabled(false);
        f.clock.set(10, 21, 5);
        if (buildFirst)
            f.window.buildControls();
        EventLog log(f.form);
        action(f.form, f.clock);
        seen.logic = logicView(f.form);
        seen.events = log.seen;
        seen.clips = f.sound.clips();
        if (!buildFirst) {
            // Building the controls later hands them the state and notifies nothing.
            f.window.buildControls();
            if (log.seen != seen.events)
                seen.events << QStringLiteral("then, while building:") << log.seen.mid(seen.events.size());
            if (logicView(f.form) != seen.logic)
                seen.logic += QStringLiteral(" -> once built: ") + logicView(f.form);
        }
        seen.widgets = widgetView(f.window);
        seen.tabs = tabOrder(f.window);
        return seen;
    };
    const Seen atOnce = run(true);
    const Seen later = run(false);
    QCOMPARE(later.logic, atOnce.logic);
    QCOMPARE(later.events, atOnce.events);
    QCOMPARE(later.clips, atOnce.clips);
    QCOMPARE(later.widgets, atOnce.widgets);
    QCOMPARE(later.tabs, atOnce.tabs);
}

QTEST_MAIN(TestWindowBuild)
#include "test_window_build.moc"
