// SPDX-License-Identifier: MIT
// The spin edit driven by real key, mouse and wheel events: its text, Value and notifications.
#include "platform/qt/widgets/SpinEditWidget.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTestEventList>
#include <QTimer>
#include <QWheelEvent>

using platform::qt::SpinEditWidget;

namespace {

/// The text part, the child the spin edit types into and the mouse clicks on.
QLineEdit* editOf(SpinEditWidget* spin) {
    // The search goes by type and takes the first match, so it relies on the spin edit holding a
    // single QLineEdit.
    return spin->findChild<QLineEdit*>();
}

// The ways to take one step. CallUp and CallDown go straight to stepBy(), the others through
// mouse, key or wheel events. The Ctrl and Page entries are here because a plain Qt spin box takes
// ten steps for them, where this one must take one.
enum class Step {
    CallUp,
    CallDown,
    ArrowUp,
    ArrowDown,
    CtrlArrowUp,
    KeyUp,
    KeyDown,
    PageUp,
    PageDown,
    WheelUp,
    WheelDown,
    CtrlWheelUp
};
// TabKey and ClickElsewhere move the focus to another control, which brings a number outside the
// range back into it. ContextMenu and OtherWindow take the focus only for a while, and the typed
// text must survive them.
enum class Leave { TabKey, ClickElsewhere, ContextMenu, OtherWindow };
enum class Mouse { Text, TextDouble, TextRightButton, TextDraggedOut, UpArrow, DownArrow };

/// A window holding the spin edit, as large as on the main form, and a second control that can
/// take the focus from it.
class Fixture {
public:
    // The initialisers depend on the order in which the members are declared: window before its
    // children, and spin before the spies that listen to it.
    Fixture(int min, int max, const QString& text)
        : spin(new SpinEditWidget(&window)), other(new QLineEdit(&window)),
          changes(spin, &SpinEditWidget::OnChange), clicks(spin, &SpinEditWidget::OnClick) {
        spin->setGeometry(10, 10, 41, 22);
        other->setGeometry(10, 50, 80, 22);
        window.resize(120, 90);
        // The minimum goes first. A maximum set below it would pull it down, but one at or above
        // it leaves it alone, so both end as given.
        spin->setMinValue(min);
        spin->setMaxValue(max);
        // The text is put into the text part directly, since setValue() would turn a start such as
        // "75" or "05" into "60" or "5".
        editOf(spin)->setText(text);
        // The spin edit gets the focus only when a test gives it.
        other->setFocus(Qt::OtherFocusReason);
        QObject::connect(spin, &SpinEditWidget::OnChange, spin, [this] { valuesSeen.append(spin->Value()); });
        // Setting the start text may already have notified. Clearing the spy lets a test count
        // from its own first action.
        changes.clear();
    }

    bool show() {
        window.show();
        window.activateWindow();
        // Keyboard focus exists only in an active window, so the focus checks that follow depend
        // on this wait.
        return QTest::qWaitForWindowActive(&window);
    }

    /// Tabs into the spin edit from the other control, which selects its whole text.
    bool tabIn() {
        if (!QTest::qWaitFor([this] { return other->hasFocus(); }))
            return false;
        // The other control was created after the spin edit and is last in the tab order, so Tab
        // wraps round to the spin edit.
        QTest::keyClick(other, Qt::Key_Tab);
        // An empty start text passes too: nothing is selected, and the empty selection equals the
        // empty text.
        return QTest::qWaitFor([this] { return spin->hasFocus(); }) &&
               editOf(spin)->selectedText() == spin->text();
    }

    QRect subControl(QStyle::SubControl control) const {
        // The option is filled by the spin edit itself, so the style works out the rectangle from
        // the control's real size and state. The result is in the spin edit's own coordinates.
        QStyleOptionSpinBox option;
        spin->initStyleOption(&option);
        return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, control, spin);
    }

    /// Window coordinates of the middle of a part of the spin edit.
    QPoint middleOf(QStyle::SubControl control) const {
        return spin->mapTo(&window, subControl(control).center());
    }
    QPoint middleOfText() const { return spin->mapTo(&window, editOf(spin)->geometry().center()); }

    void click(QPoint where, Qt::KeyboardModifiers modifiers = {}) {
        // The click goes to the native window, not to a widget, so Qt itself finds the control
        // under the point and moves the focus as it does for a user.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, modifiers, where);
    }

    /// Notches of the wheel over the text. The window system hands them to the text part, which
    /// passes them on to the spin edit; they are given to the spin edit directly here, since only a
    /// spontaneous event travels on to the parent and QTest offers no wheel of its own.
    void wheel(int notches, Qt::KeyboardModifiers modifiers = {}) {
        const QPoint where = middleOfText();
        const QPointF local = spin->mapFrom(&window, QPointF(where));
        // Qt counts 120 units of angle to a notch, so wheel(-1) sends -120, one notch down.
        QWheelEvent event(local, spin->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(spin, &event);
    }

    /// Right-clicks the text, which opens its context menu in a loop of its own; returns the text
    /// as it stood while the menu was up, after closing the menu.
    QString rightClickText() {
        // This stays if no menu ever appears, and the caller's comparison then fails with a
        // readable text.
        QString textUnderMenu = QStringLiteral("(no menu)");
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                textUnderMenu = spin->text();
                menu->close();
            }
        });
        // Started before the click, because the click does not return while the menu is open. The
        // timer fires every 10 ms, finds nothing until the menu is up, then reads the text and
        // closes the menu, which lets the click return.
        closer.start(10);
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, middleOfText());
        return textUnderMenu;
    }

    QList<int> valuesSeen; // first, so it outlives the window and whatever it notifies
    QWidget window;
    // Both controls are children of window, which deletes them.
    SpinEditWidget* spin;
    QLineEdit* other;
    QSignalSpy changes;
    QSignalSpy clicks;
};

/// Fusion, but told not to grey an arrow at the end of the range by itself.
class FusionNotGreying : public QProxyStyle {
public:
    FusionNotGreying() : QProxyStyle(QStringLiteral("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // With this hint off, greying an arrow at the end of the range is left to the spin edit.
        // The other hints go to Fusion unchanged.
        if (hint == SH_SpinControls_DisableOnBounds)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

/// Collects the parts of a widget that were repainted.
class PaintWatcher : public QObject {
public:
    // The region belongs to the caller and must outlive the watcher.
    explicit PaintWatcher(QRegion& painted) : painted_(painted) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // The regions are added up, so a repaint that comes in several pieces counts as a whole.
        if (event->type() == QEvent::Paint)
            painted_ += static_cast<QPaintEvent*>(event)->region();
        // The event has to travel on: returning true would keep the widget from painting.
        return false;
    }

private:
    QRegion& painted_;
};

// Each character is a key click of its own, so "75" can notify twice, for "7" and for "75".
QTestEventList typed(const QString& keys) {
    QTestEventList events;
    events.addKeyClicks(keys);
    return events;
}

QTestEventList pressed(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTestEventList events;
    events.addKeyClick(key, modifiers);
    return events;
}

// The left list is taken by value and grows as a copy, so the caller's list stays as it was.
QTestEventList operator+(QTestEventList first, const QTestEventList& second) {
    // The list owns its events: append copies, not the pointers.
    for (const QTestEvent* event : second)
        first.append(event->clone());
    return first;
}

} // namespace

// The declarations let the enums be stored in a QVariant, which test data columns and QFETCH need.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(Mouse)

class TestSpinEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typing_data();
    void typing();
    void pasting_data();
    void pasting();
    void stepping_data();
    void stepping();
    void focusOut_data();
    void focusOut();
    void valueOfText_data();
    void valueOfText();
    void setValue_data();
    void setValue();
    void mouse_data();
    void mouse();
    void arrowAtAnEndLooksDisabled_data();
    void arrowAtAnEndLooksDisabled();
    void arrowsRepaintWhileTyping();
    void rangeSettersKeepTheText();
    void sizeHintHoldsTheWidestNumber();
    void accessibleNameSetLaterAndValue();
};

void TestSpinEdit::typing_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("changes");

    // Tabbing in selects the whole text, so the first key replaces it.
    QTest::newRow("7 over 1") << 1 << 60 << "1" << typed("7") << "7" << 7 << 1;
    // While typing, text and Value may differ: the text stays "75" and Value reads 60. The text is
    // brought into the range only when the focus leaves, as focusOut() checks.
    QTest::newRow("75 beyond max") << 1 << 60 << "1" << typed("75") << "75" << 60 << 2;
    QTest::newRow("0 below min") << 1 << 60 << "1" << typed("0") << "0" << 1 << 1;
    // An empty text reads as the minimum, here 1, and so does a lone sign.
    QTest::newRow("erased") << 1 << 60 << "1" << pressed(Qt::Key_Backspace) << "" << 1 << 1;
    QTest::newRow("lone minus") << 1 << 60 << "1" << typed("-") << "-" << 1 << 1;
    QTest::newRow("lone plus") << 1 << 60 << "1" << typed("+") << "+" << 1 << 1;
    QTest::newRow("plus 7") << 1 << 60 << "1" << typed("+7") << "+7" << 7 << 2;
    // Notifications follow the text, not the number: "0", "00" and "007" are three changes,
    // although Value reads 1 for the first two.
    QTest::newRow("leading zeros") << 1 << 60 << "1" << typed("007") << "007" << 7 << 3;
    // The number does not fit an int, yet it must read as the maximum. Treated like a text that
    // spells no number, it would read as the minimum, 0.
    QTest::newRow("too long for an int")
        << 0 << 59 << "0" << typed("99999999999") << "99999999999" << 59 << 11;
    // A minus can be typed even where the range has no negative numbers; Value then reads the
    // minimum.
    QTest::newRow("minus 5 below min") << 0 << 23 << "0" << typed("-5") << "-5" << 0 << 2;
    QTest::newRow("24 beyond max") << 0 << 23 << "0" << typed("24") << "24" << 23 << 2;
    QTest::newRow("letter refused") << 1 << 60 << "1" << typed("a") << "1" << 1 << 0;
    // Keys are judged one at a time: the x is dropped, and 4 and 2 still make "42" with two
    // changes.
    QTest::newRow("letter among digits refused") << 1 << 60 << "1" << typed("4x2") << "42" << 42 << 2;
    QTest::newRow("space refused") << 1 << 60 << "1" << typed("4 2") << "42" << 42 << 2;
    QTest::newRow("second sign refused") << 1 << 60 << "1" << typed("--") << "-" << 1 << 1;
    QTest::newRow("sign after a digit refused") << 1 << 60 << "1" << typed("5-") << "5" << 5 << 1;
    // The key replaces the selected "5" by an equal "5". The text ends as it was, so nothing is
    // notified.
    QTest::newRow("digit typed over itself") << 1 << 60 << "5" << typed("5") << "5" << 5 << 0;
    // Enter neither corrects the text nor notifies: the two changes are those of 7 and 5.
    QTest::newRow("Enter leaves 75 as typed")
        << 1 << 60 << "1" << typed("75") + pressed(Qt::Key_Return) << "75" << 60 << 2;
    QTest::newRow("Enter leaves empty as typed")
        << 1 << 60 << "1" << pressed(Qt::Key_Backspace) + pressed(Qt::Key_Enter) << "" << 1 << 1;
    // End drops the selection, so Backspace takes just the 2: "12" becomes "1", then "19", two
    // changes.
    QTest::newRow("edit at the end") << 1 << 60 << "12"
                                     << pressed(Qt::Key_End) + pressed(Qt::Key_Backspace) + typed("9") << "19"
                                     << 19 << 2;
    // Undo is a change like any other: one for the 7, one for the return to "1".
    QTest::newRow("undo") << 1 << 60 << "1" << typed("7") + pressed(Qt::Key_Z, Qt::ControlModifier) << "1"
                          << 1 << 2;
}

void TestSpinEdit::typing() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, start);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, changes);

    Fixture f(min, max, start);
    QVERIFY(f.show());
    QVERIFY(f.tabIn());
    // The keys go to the spin edit, not to the text part inside it, so the way from one to the
    // other is covered too.
    keys.simulate(f.spin);

    QCOMPARE(f.spin->text(), text);
    QCOMPARE(f.spin->Value(), value);
    QCOMPARE(f.changes.count(), changes);
    QCOMPARE(f.clicks.count(), 0);
    // The rest of the program never sees a number outside the range, not even mid-typing.
    for (const int seen : std::as_const(f.valuesSeen))
        QVERIFY2(seen >= min && seen <= max, qPrintable(QString::number(seen)));
    // Without a change the spy is empty and has no first entry to read. The signal's argument is
    // the spin edit itself.
    if (changes)
        QCOMPARE(f.changes.first().first().value<QObject*>(), f.spin);
}

void TestSpinEdit::pasting_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("changes");

    // The pasted text replaces the selection in one go: one change, where typing 42 would make
    // two.
    QTest::newRow("number") << "42"
                            << "42" << 42 << 1;
    QTest::newRow("number beyond max") << "75"
                                       << "75" << 60 << 1;
    QTest::newRow("lone minus") << "-"
                                << "-" << 1 << 1;
    // A paste is taken or refused as a whole: the 4 is not kept, unlike a 4 typed before a letter.
    QTest::newRow("letters refused") << "4a"
                                     << "1" << 1 << 0;
    // The leading space is not trimmed away; it refuses the whole paste.
    QTest::newRow("spaces refused") << " 42"
                                    << "1" << 1 << 0;
}

void TestSpinEdit::pasting() {
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, changes);

    Fixture f(1, 60, "1");
    QVERIFY(f.show());
    QVERIFY(f.tabIn());
    QGuiApplication::clipboard()->setText(clipboard);
    // The paste must not start before the clipboard gives back the new text.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QTest::keyClick(f.spin, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(f.spin->text(), text);
    QCOMPARE(f.spin->Value(), value);
    QCOMPARE(f.changes.count(), changes);
}

void TestSpinEdit::stepping_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("start");
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("changes");

    // A step that cannot move leaves the text alone and notifies nobody.
    QTest::newRow("arrow up at 60") << 1 << 60 << "60" << Step::ArrowUp << "60" << 0;
    QTest::newRow("arrow up at 59") << 1 << 60 << "59" << Step::ArrowUp << "60" << 1;
    QTest::newRow("arrow up at 1") << 1 << 60 << "1" << Step::ArrowUp << "2" << 1;
    QTest::newRow("arrow down at 1") << 1 << 60 << "1" << Step::ArrowDown << "1" << 0;
    QTest::newRow("arrow down at 2") << 1 << 60 << "2" << Step::ArrowDown << "1" << 1;
    QTest::newRow("arrow down at 60") << 1 << 60 << "60" << Step::ArrowDown << "59" << 1;
    // The range does not wrap: 23 does not go on to 0.
    QTest::newRow("arrow up at 23, no wrap") << 0 << 23 << "23" << Step::ArrowUp << "23" << 0;
    QTest::newRow("arrow down at 0, no wrap") << 0 << 23 << "0" << Step::ArrowDown << "0" << 0;
    QTest::newRow("ctrl arrow still steps 1") << 1 << 60 << "30" << Step::CtrlArrowUp << "31" << 1;
    QTest::newRow("key up at 60") << 1 << 60 << "60" << Step::KeyUp << "60" << 0;
    QTest::newRow("key up at 59") << 1 << 60 << "59" << Step::KeyUp << "60" << 1;
    QTest::newRow("key down at 1") << 1 << 60 << "1" << Step::KeyDown << "1" << 0;
    QTest::newRow("key down at 2") << 1 << 60 << "2" << Step::KeyDown << "1" << 1;
    QTest::newRow("key down at 0, no wrap") << 0 << 59 << "0" << Step::KeyDown << "0" << 0;
    QTest::newRow("page up at 30") << 1 << 60 << "30" << Step::PageUp << "31" << 1;
    QTest::newRow("page up at 60") << 1 << 60 << "60" << Step::PageUp << "60" << 0;
    QTest::newRow("page down at 30") << 1 << 60 << "30" << Step::PageDown << "29" << 1;
    QTest::newRow("page down at 1") << 1 << 60 << "1" << Step::PageDown << "1" << 0;
    QTest::newRow("wheel up at 59") << 1 << 60 << "59" << Step::WheelUp << "60" << 1;
    QTest::newRow("wheel up at 60") << 1 << 60 << "60" << Step::WheelUp << "60" << 0;
    QTest::newRow("wheel down at 30") << 1 << 60 << "30" << Step::WheelDown << "29" << 1;
    QTest::newRow("wheel down at 1") << 1 << 60 << "1" << Step::WheelDown << "1" << 0;
    QTest::newRow("ctrl wheel still steps 1") << 1 << 60 << "30" << Step::CtrlWheelUp << "31" << 1;
    // A typed text beyond the range or spelling no number steps from what Value reads.
    QTest::newRow("arrow down from typed 75") << 1 << 60 << "75" << Step::ArrowDown << "59" << 1;
    // 75 reads as 60, which is the maximum already, so there is no step to take and the typed text
    // stays. A step down does move, from 60 to 59.
    QTest::newRow("arrow up from typed 75") << 1 << 60 << "75" << Step::ArrowUp << "75" << 0;
    // Empty reads as 1, so a step up writes "2". The step down in the next row finds itself at the
    // minimum and leaves the field empty.
    QTest::newRow("key up from empty") << 1 << 60 << "" << Step::KeyUp << "2" << 1;
    QTest::newRow("key down from empty") << 1 << 60 << "" << Step::KeyDown << "" << 0;
    QTest::newRow("arrow up from lone minus") << 1 << 60 << "-" << Step::ArrowUp << "2" << 1;
    // Whoever calls stepBy directly gets the same ends.
    QTest::newRow("stepBy up from typed 75") << 1 << 60 << "75" << Step::CallUp << "75" << 0;
    QTest::newRow("stepBy down from empty") << 1 << 60 << "" << Step::CallDown << "" << 0;
    QTest::newRow("stepBy up from empty") << 1 << 60 << "" << Step::CallUp << "2" << 1;
}

void TestSpinEdit::stepping() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, start);
    QFETCH(Step, step);
    QFETCH(QString, text);
    QFETCH(int, changes);

    Fixture f(min, max, start);
    QVERIFY(f.show());
    QVERIFY(f.tabIn());
    switch (step) {
    case Step::CallUp:
        // No event handler is involved here, so the ends of the range must be kept by stepBy()
        // itself.
        f.spin->stepBy(1);
        break;
    case Step::CallDown:
        f.spin->stepBy(-1);
        break;
    case Step::ArrowUp:
        f.click(f.middleOf(QStyle::SC_SpinBoxUp));
        break;
    case Step::ArrowDown:
        f.click(f.middleOf(QStyle::SC_SpinBoxDown));
        break;
    case Step::CtrlArrowUp:
        f.click(f.middleOf(QStyle::SC_SpinBoxUp), Qt::ControlModifier);
        break;
    case Step::KeyUp:
        QTest::keyClick(f.spin, Qt::Key_Up);
        break;
    case Step::KeyDown:
        QTest::keyClick(f.spin, Qt::Key_Down);
        break;
    case Step::PageUp:
        QTest::keyClick(f.spin, Qt::Key_PageUp);
        break;
    case Step::PageDown:
        QTest::keyClick(f.spin, Qt::Key_PageDown);
        break;
    case Step::WheelUp:
        f.wheel(1);
        break;
    case Step::WheelDown:
        f.wheel(-1);
        break;
    case Step::CtrlWheelUp:
        f.wheel(1, Qt::ControlModifier);
        break;
    }

    QCOMPARE(f.spin->text(), text);
    QCOMPARE(f.changes.count(), changes);
    // Using the arrows, keys or wheel is not a click in the sense of OnClick, which belongs to the
    // text.
    QCOMPARE(f.clicks.count(), 0);
}

void TestSpinEdit::focusOut_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // Counts what leaving the field notifies. The test clears the spy after typing, so 1 means
    // that the text was corrected.
    QTest::addColumn<int>("changes");

    const QTestEventList erase = pressed(Qt::Key_Backspace);
    // Value read 60 before and after, but the text changes from "75" to "60", and that is
    // notified.
    QTest::newRow("75 by Tab") << 1 << 60 << typed("75") << Leave::TabKey << "60" << 60 << 1;
    QTest::newRow("75 by a click elsewhere")
        << 1 << 60 << typed("75") << Leave::ClickElsewhere << "60" << 60 << 1;
    // The open menu takes the focus for a moment only. Correcting the text then would change it
    // under the user's hands.
    QTest::newRow("75 under the context menu")
        << 1 << 60 << typed("75") << Leave::ContextMenu << "75" << 60 << 0;
    QTest::newRow("75 while another window is active")
        << 1 << 60 << typed("75") << Leave::OtherWindow << "75" << 60 << 0;
    QTest::newRow("0 below min") << 1 << 60 << typed("0") << Leave::TabKey << "1" << 1 << 1;
    QTest::newRow("-5 below min") << 0 << 23 << typed("-5") << Leave::TabKey << "0" << 0 << 1;
    QTest::newRow("24 beyond max") << 0 << 23 << typed("24") << Leave::TabKey << "23" << 23 << 1;
    QTest::newRow("too long for an int")
        << 0 << 59 << typed("99999999999") << Leave::TabKey << "59" << 59 << 1;
    // Only a text that spells a number outside the range is rewritten. An empty field or a lone
    // sign stays as it is, although Value reads the minimum.
    QTest::newRow("empty stays") << 1 << 60 << erase << Leave::TabKey << "" << 1 << 0;
    QTest::newRow("empty stays after a click") << 0 << 23 << erase << Leave::ClickElsewhere << "" << 0 << 0;
    QTest::newRow("lone minus stays") << 1 << 60 << typed("-") << Leave::TabKey << "-" << 1 << 0;
    QTest::newRow("lone plus stays") << 1 << 60 << typed("+") << Leave::TabKey << "+" << 1 << 0;
    QTest::newRow("30 stays") << 1 << 60 << typed("30") << Leave::TabKey << "30" << 30 << 0;
    // The number 7 is inside the range, so its spelling is left alone.
    QTest::newRow("007 stays") << 1 << 60 << typed("007") << Leave::TabKey << "007" << 7 << 0;
    // Minus zero reads as 0, which this range holds, so it is not corrected either.
    QTest::newRow("-0 in range stays") << 0 << 23 << typed("-0") << Leave::TabKey << "-0" << 0 << 0;
}

void TestSpinEdit::focusOut() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QTestEventList, keys);
    QFETCH(Leave, leave);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, changes);

    QWidget elsewhere;
    // The field starts at the minimum, and tabbing in selects that text, so the typed keys replace
    // it.
    Fixture f(min, max, QString::number(min));
    QVERIFY(f.show());
    QVERIFY(f.tabIn());
    keys.simulate(f.spin);
    // Typing has notified already; from here on the spy holds what leaving causes.
    f.changes.clear();

    switch (leave) {
    case Leave::TabKey:
        QTest::keyClick(f.spin, Qt::Key_Tab);
        break;
    case Leave::ClickElsewhere:
        // The other control is a direct child of the window, so its geometry is already in window
        // coordinates.
        f.click(f.other->geometry().center());
        break;
    case Leave::ContextMenu:
        // The text is compared while the menu is up, and again below after it has closed.
        QCOMPARE(f.rightClickText(), text);
        // The menu gave the focus back.
        QTRY_VERIFY(f.spin->hasFocus());
        break;
    case Leave::OtherWindow:
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        break;
    }
    // The correction hangs on the loss of focus, so the move must be complete before the text is
    // read. In the other two cases the focus does not go to this control.
    if (leave == Leave::TabKey || leave == Leave::ClickElsewhere)
        QTRY_VERIFY(f.other->hasFocus());

    QCOMPARE(f.spin->text(), text);
    QCOMPARE(f.spin->Value(), value);
    QCOMPARE(f.changes.count(), changes);
    QCOMPARE(f.clicks.count(), 0);
}

void TestSpinEdit::valueOfText_data() {
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("empty in 1..60") << 1 << 60 << "" << 1;
    QTest::newRow("minus in 1..60") << 1 << 60 << "-" << 1;
    QTest::newRow("plus in 1..60") << 1 << 60 << "+" << 1;
    QTest::newRow("0 in 1..60") << 1 << 60 << "0" << 1;
    QTest::newRow("61 in 1..60") << 1 << 60 << "61" << 60;
    QTest::newRow("60 in 1..60") << 1 << 60 << "60" << 60;
    QTest::newRow("-7 in 1..60") << 1 << 60 << "-7" << 1;
    // QLineEdit::setText() is not held back by a validator, so letters that typing would refuse do
    // get in here. Value must cope with them and reads the minimum.
    QTest::newRow("letters in 1..60") << 1 << 60 << "abc" << 1;
    // The text has to be a number as a whole: the leading 12 does not count, and Value reads 1.
    QTest::newRow("digits then letters in 1..60") << 1 << 60 << "12abc" << 1;
    QTest::newRow("empty in 0..23") << 0 << 23 << "" << 0;
    QTest::newRow("13 in 0..23") << 0 << 23 << "13" << 13;
    // Too small for an int, it reads as the minimum, just as a number too large reads as the
    // maximum.
    QTest::newRow("-99999999999 in 0..23") << 0 << 23 << "-99999999999" << 0;
}

void TestSpinEdit::valueOfText() {
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, text);
    QFETCH(int, value);

    SpinEditWidget spin;
    spin.setMinValue(min);
    spin.setMaxValue(max);
    editOf(&spin)->setText(text);
    QCOMPARE(spin.Value(), value);
    // The same reading has to come through Qt's property system, where "Value" is looked up by
    // name.
    QCOMPARE(spin.property("Value").toInt(), value);
}

void TestSpinEdit::setValue_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("changes");

    QTest::newRow("same value") << "1" << 1 << "1" << 0;
    QTest::newRow("other value") << "1" << 30 << "30" << 1;
    QTest::newRow("beyond max") << "1" << 75 << "60" << 1;
    // 75 is first brought down to 60, which the text shows already, so nothing changes.
    QTest::newRow("beyond max while at max") << "60" << 75 << "60" << 0;
    QTest::newRow("below min") << "5" << -3 << "1" << 1;
    // What counts is the text, not the number: "05" already reads 5 but is rewritten as "5" and
    // notified.
    QTest::newRow("same number, other spelling") << "05" << 5 << "5" << 1;
    // Empty already reads as 1, yet setting 1 must write it out, so this is a change.
    QTest::newRow("from empty to min") << "" << 1 << "1" << 1;
}

void TestSpinEdit::setValue() {
    QFETCH(QString, start);
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(int, changes);

    Fixture f(1, 60, start);
    f.spin->setValue(value);
    QCOMPARE(f.spin->text(), text);
    QCOMPARE(f.changes.count(), changes);
    if (changes)
        QCOMPARE(f.changes.first().first().value<QObject*>(), f.spin);
}

void TestSpinEdit::mouse_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<Mouse>("mouse");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("changes");

    QTest::newRow("click in the text") << "30" << Mouse::Text << "30" << 1 << 0;
    QTest::newRow("click in the text at max") << "60" << Mouse::Text << "60" << 1 << 0;
    // A double click contains two presses and releases, but OnClick must come once.
    QTest::newRow("double click in the text counts once") << "30" << Mouse::TextDouble << "30" << 1 << 0;
    QTest::newRow("right button in the text") << "30" << Mouse::TextRightButton << "30" << 0 << 0;
    // A click needs its release inside the text as well as its press.
    QTest::newRow("press in the text, release outside") << "30" << Mouse::TextDraggedOut << "30" << 0 << 0;
    QTest::newRow("up arrow") << "30" << Mouse::UpArrow << "31" << 0 << 1;
    QTest::newRow("down arrow") << "30" << Mouse::DownArrow << "29" << 0 << 1;
    // An arrow that cannot step does not fall back to being a click: both counts stay 0.
    QTest::newRow("up arrow at max") << "60" << Mouse::UpArrow << "60" << 0 << 0;
    QTest::newRow("down arrow at min") << "1" << Mouse::DownArrow << "1" << 0 << 0;
}

void TestSpinEdit::mouse() {
    QFETCH(QString, start);
    QFETCH(Mouse, mouse);
    QFETCH(QString, text);
    QFETCH(int, clicks);
    QFETCH(int, changes);

    Fixture f(1, 60, start);
    QVERIFY(f.show());
    // The native window is there once the window has been shown, so the handle is fetched after
    // show().
    QWindow* window = f.window.windowHandle();
    const QPoint inText = f.middleOfText();
    switch (mouse) {
    case Mouse::Text:
        f.click(inText);
        break;
    case Mouse::TextDouble:
        QTest::mouseDClick(window, Qt::LeftButton, {}, inText);
        break;
    case Mouse::TextRightButton:
        QCOMPARE(f.rightClickText(), start);
        break;
    case Mouse::TextDraggedOut:
        QTest::mousePress(window, Qt::LeftButton, {}, inText);
        QTest::mouseMove(window, f.other->geometry().center());
        QTest::mouseRelease(window, Qt::LeftButton, {}, f.other->geometry().center());
        break;
    case Mouse::UpArrow:
        f.click(f.middleOf(QStyle::SC_SpinBoxUp));
        break;
    case Mouse::DownArrow:
        f.click(f.middleOf(QStyle::SC_SpinBoxDown));
        break;
    }

    QCOMPARE(f.spin->text(), text);
    QCOMPARE(f.clicks.count(), clicks);
    QCOMPARE(f.changes.count(), changes);
    if (clicks)
        QCOMPARE(f.clicks.first().first().value<QObject*>(), f.spin);
}

void TestSpinEdit::arrowAtAnEndLooksDisabled_data() {
    QTest::addColumn<bool>("styleGreys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("upEnabled");
    QTest::addColumn<bool>("downEnabled");

    // Every text is drawn under both styles with the same expectations, so the look must not
    // depend on the style's own greying.
    for (const bool styleGreys : {true, false}) {
        const char* style = styleGreys ? "Fusion" : "style not greying by itself";
        QTest::addRow("%s, inside", style) << styleGreys << "30" << true << true;
        QTest::addRow("%s, at max", style) << styleGreys << "60" << false << true;
        QTest::addRow("%s, at min", style) << styleGreys << "1" << true << false;
        // The arrows follow Value, not the text: 75 reads as 60, so up is disabled and down stays
        // live.
        QTest::addRow("%s, typed beyond max", style) << styleGreys << "75" << false << true;
        QTest::addRow("%s, empty reads as min", style) << styleGreys << "" << true << false;
    }
}

void TestSpinEdit::arrowAtAnEndLooksDisabled() {
    QFETCH(bool, styleGreys);
    QFETCH(QString, text);
    QFETCH(bool, upEnabled);
    QFETCH(bool, downEnabled);

    // A desktop's style may leave the arrows at the ends looking live; the spin edit must not.
    FusionNotGreying notGreying;
    // 30 lies inside 1..60, so both arrows of the reference are live. Its size equals that of the
    // tested one, so the same rectangles fit both pictures.
    Fixture reference(1, 60, "30");
    Fixture f(1, 60, text);
    if (!styleGreys) {
        // setStyle() does not take ownership. The style is declared before both fixtures and
        // therefore outlives the controls that use it.
        reference.spin->setStyle(&notGreying);
        f.spin->setStyle(&notGreying);
    }
    // Drawn beside one whose arrows are both live, an arrow that is not looks different.
    const QImage live = reference.spin->grab().toImage();
    const QImage drawn = f.spin->grab().toImage();
    const QRect up = f.subControl(QStyle::SC_SpinBoxUp);
    const QRect down = f.subControl(QStyle::SC_SpinBoxDown);
    // Comparing empty pieces of the pictures would say nothing about the arrows.
    QVERIFY(!up.isEmpty() && !down.isEmpty());
    // Equal pixels mean a live arrow, so the comparison's result is held against the expected
    // state directly.
    QCOMPARE(drawn.copy(up) == live.copy(up), upEnabled);
    QCOMPARE(drawn.copy(down) == live.copy(down), downEnabled);
}

void TestSpinEdit::arrowsRepaintWhileTyping() {
    Fixture f(1, 60, "30");
    QRegion painted;
    PaintWatcher watcher(painted);
    f.spin->installEventFilter(&watcher);
    QVERIFY(f.show());
    QVERIFY(f.tabIn());
    // Taking the focus redraws the whole control; only what comes after that counts.
    painted = QRegion();
    QTRY_VERIFY(painted.contains(f.spin->rect()));
    // Emptied again, so the repaint caused by the focus cannot pass for the one caused by the key.
    painted = QRegion();
    // The empty text reads as the minimum, so the down arrow must be redrawn as disabled.
    QTest::keyClick(f.spin, Qt::Key_Backspace);
    QCOMPARE(f.spin->text(), QString());
    const QRect down = f.subControl(QStyle::SC_SpinBoxDown);
    // Qt repaints later from the event loop, so the check has to wait for it.
    QTRY_VERIFY(painted.contains(down));
}

void TestSpinEdit::rangeSettersKeepTheText() {
    Fixture f(1, 60, "30");
    // The new minimum lies above the maximum of 60, so the maximum is pushed up with it and the
    // range becomes 70..70.
    f.spin->setMinValue(70);
    QCOMPARE(f.spin->MaxValue(), 70);
    QCOMPARE(f.spin->Value(), 70);
    // The same the other way: a maximum of 10 pulls the minimum down from 70 to 10.
    f.spin->setMaxValue(10);
    QCOMPARE(f.spin->MinValue(), 10);
    QCOMPARE(f.spin->Value(), 10);
    // Value went from 30 to 70 to 10 as the range moved, yet the text still says "30" and nothing
    // was notified.
    QCOMPARE(f.spin->text(), QStringLiteral("30"));
    QCOMPARE(f.changes.count(), 0);
}

void TestSpinEdit::sizeHintHoldsTheWidestNumber() {
    SpinEditWidget spin;
    // The minimum is the wider number here, five characters against two, so a size taken from the
    // maximum alone would be too narrow.
    spin.setMinValue(-1000);
    spin.setMaxValue(60);
    spin.resize(spin.sizeHint());
    spin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spin));
    QVERIFY(editOf(&spin)->width() >= spin.fontMetrics().horizontalAdvance(QStringLiteral("-1000")));
}

void TestSpinEdit::accessibleNameSetLaterAndValue() {
    Fixture f(1, 60, "7");
    QVERIFY(f.show());
    // The interface is fetched before the name is set, so the name has to be found even when it
    // comes later.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(f.spin);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::SpinBox);

    // The window names its controls after building them.
    f.spin->setAccessibleName(QStringLiteral("Интервал, минут"));
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Интервал, минут"));
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("7"));

    QAccessibleValueInterface* value = accessible->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 7);
    QCOMPARE(value->minimumValue().toInt(), 1);
    QCOMPARE(value->maximumValue().toInt(), 60);
    QCOMPARE(value->minimumStepSize().toInt(), 1);

    // A value set by assistive technology takes the same way as any other change: the text shows
    // it and OnChange comes once.
    value->setCurrentValue(30);
    QCOMPARE(f.spin->text(), QStringLiteral("30"));
    QCOMPARE(f.changes.count(), 1);
}

QTEST_MAIN(TestSpinEdit)
#include "test_spinedit.moc"
