// SPDX-License-Identifier: MIT
// What assistive technologies are told of the read-only field and of the stack of pages: the
// field's selection as Tab brings the focus in (a change to it is an event a screen reader hears
// before the focus, and leaving drops it again: another event), its text and attribute
// runs, and the name of the page stack. The order of the events themselves is checked with a
// real screen reader (tests/a11y): offscreen, Qt sends none.
#include "platform/qt/widgets/PageControl.h"
#include "platform/qt/widgets/ReadOnlyEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

using platform::qt::PageControl;
using platform::qt::ReadOnlyEdit;

namespace {

/// A button, the field and a button, in Tab order, in an active window.
struct Form {
    // Declared first because the three widgets take it as parent; it also deletes them, so the raw
    // pointers need no cleanup. Qt's default Tab order is the order of creation, so the order of
    // these members, not of the layout, puts edit between the two buttons.
    QWidget window;
    QPushButton* before = new QPushButton(QStringLiteral("before"), &window);
    ReadOnlyEdit* edit = new ReadOnlyEdit(&window);
    QPushButton* after = new QPushButton(QStringLiteral("after"), &window);

    Form() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        edit->setAccessibleName(QStringLiteral("Время следующего напоминания"));
        window.show();
        // A widget gets the keyboard focus only in an active window, so the tests wait for the
        // activation before they use it.
        window.activateWindow();
    }
};

// Returns null when the widget has no accessible interface or that interface offers no text. The
// result belongs to Qt's accessibility cache: callers must not delete it.
QAccessibleTextInterface* textOf(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->textInterface() : nullptr;
}

} // namespace

class TestWidgetAccessibility : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tabSelectsNothing_data();
    void tabSelectsNothing();
    void roleAndState();
    void textAtOffset_data();
    void textAtOffset();
    void oneAttributeRun();
    void stackNamedAfterItsTab();
};

void TestWidgetAccessibility::tabSelectsNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("backwards");
    QTest::newRow("empty, Tab") << QString() << false;
    QTest::newRow("filled, Tab") << QStringLiteral("2:41") << false;
    QTest::newRow("filled, Shift+Tab") << QStringLiteral("12:05") << true;
}

void TestWidgetAccessibility::tabSelectsNothing() {
    QFETCH(QString, text);
    QFETCH(bool, backwards);
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    form.edit->setText(text);
    // Read after setText, which may move the caret, so that the comparison below sees only what
    // the focus change did.
    const int caret = form.edit->cursorPosition();
    // Start from the neighbour on the right side: Tab goes forward from before to the field,
    // Shift+Tab goes back to it from after.
    QWidget* from = backwards ? form.after : form.before;
    from->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(from->hasFocus());

    // A real key press, not setFocus, so that the field gets the focus for the Tab reason, the
    // case in which a plain QLineEdit selects its whole text.
    QTest::keyClick(from, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(form.edit->hasFocus());
    // Lets anything posted by the focus change run first, so a selection made late would still be
    // caught.
    QCoreApplication::processEvents();
    QVERIFY(!form.edit->hasSelectedText());
    QCOMPARE(form.edit->cursorPosition(), caret);
    QCOMPARE(form.edit->text(), text);
}

void TestWidgetAccessibility::roleAndState() {
    ReadOnlyEdit edit;
    edit.setText(QStringLiteral("9:05"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&edit);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().readOnly);
    // The role is that of a text field, so the state has to say that it cannot be edited: readOnly
    // set and editable clear.
    QVERIFY(!iface->state().editable);
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("9:05"));
    QVERIFY(iface->textInterface());
    // Reading goes through the text interface; the editing one must be absent, or a client would
    // be offered changes to a read-only field.
    QVERIFY(!iface->editableTextInterface());
}

void TestWidgetAccessibility::textAtOffset_data() {
    QTest::addColumn<QString>("text");
    // Boundaries travel through the table as int and are cast back to TextBoundaryType in the
    // test.
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    const int word = QAccessible::WordBoundary;
    const int line = QAccessible::LineBoundary;
    const int character = QAccessible::CharBoundary;
    const int sentence = QAccessible::SentenceBoundary;
    // The caret past the end: Qt's own line edit never returned from the word there.
    QTest::newRow("word at the end") << "3:31" << word << 4 << "31" << 2 << 4 << ":"
                                     << "";
    // In "3:31" the colon is at 1 and the minutes at 2 and 3, so the word runs from 2 to 4, the
    // end being exclusive. The colon counts as a piece of its own: it is the text before.
    QTest::newRow("word in the minutes") << "3:31" << word << 2 << "31" << 2 << 4 << ":"
                                         << "";
    // At the start nothing comes before, and the text after "12" is the colon alone, not ":05".
    QTest::newRow("word of the hour") << "12:05" << word << 0 << "12" << 0 << 2 << ""
                                      << ":";
    // A time has no sentence breaks, so the sentence is the whole text, 0 to 5, even with the
    // caret past the last character.
    QTest::newRow("sentence at the end") << "12:05" << sentence << 5 << "12:05" << 0 << 5 << ""
                                         << "";
    QTest::newRow("line at the end") << "3:31" << line << 4 << "3:31" << 0 << 4 << ""
                                     << "";
    QTest::newRow("line in the middle") << "3:31" << line << 1 << "3:31" << 0 << 4 << ""
                                        << "";
    QTest::newRow("character") << "3:31" << character << 3 << "1" << 3 << 4 << "3"
                               << "";
    // Offset 4 is the caret after the last character: the range is empty, 4 to 4, yet the
    // character before it is still "1".
    QTest::newRow("no character past the end") << "3:31" << character << 4 << "" << 4 << 4 << "1"
                                               << "";
    // An empty text gives an empty range at 0 for a word and for a line, not an error value.
    QTest::newRow("empty, word") << "" << word << 0 << "" << 0 << 0 << ""
                                 << "";
    QTest::newRow("empty, line") << "" << line << 0 << "" << 0 << 0 << ""
                                 << "";
}

void TestWidgetAccessibility::textAtOffset() {
    QFETCH(QString, text);
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(QString, at);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, before);
    QFETCH(QString, after);
    ReadOnlyEdit edit;
    edit.setText(text);
    QAccessibleTextInterface* textIface = textOf(&edit);
    QVERIFY(textIface);
    const auto type = static_cast<QAccessible::TextBoundaryType>(boundary);
    // No row expects -9, so a call that leaves its outputs unwritten fails the checks below.
    int gotStart = -9;
    int gotEnd = -9;
    QCOMPARE(textIface->textAtOffset(offset, type, &gotStart, &gotEnd), at);
    QCOMPARE(gotStart, start);
    QCOMPARE(gotEnd, end);
    QCOMPARE(textIface->textBeforeOffset(offset, type, &gotStart, &gotEnd), before);
    QCOMPARE(textIface->textAfterOffset(offset, type, &gotStart, &gotEnd), after);
    QCOMPARE(textIface->characterCount(), static_cast<int>(text.size()));
    // An end of -1 must yield the text up to its end.
    QCOMPARE(textIface->text(0, -1), text);
}

void TestWidgetAccessibility::oneAttributeRun() {
    ReadOnlyEdit edit;
    edit.setText(QStringLiteral("2:41"));
    QAccessibleTextInterface* textIface = textOf(&edit);
    QVERIFY(textIface);
    // Orca builds the line from the runs: runs of no length lost it its last character.
    for (int offset = 0; offset <= 4; ++offset) {
        // Reset for every offset, so values left by the previous pass cannot satisfy the checks.
        int start = -9;
        int end = -9;
        QCOMPARE(textIface->attributes(offset, &start, &end), QString());
        // Each of the five caret positions, including 4 after the last character, must report the
        // same run, 0 to 4, covering all of "2:41".
        QCOMPARE(start, 0);
        QCOMPARE(end, 4);
    }
}

void TestWidgetAccessibility::stackNamedAfterItsTab() {
    // As the window's description builds it: the tabs are added first, titled after.
    PageControl pages;
    auto* settings = new QWidget;
    auto* about = new QWidget;
    // Added without titles on purpose: a name taken from the tab at this moment would be empty, so
    // the stack has to pick up the later setTabText.
    pages.addTab(settings, QString());
    pages.addTab(about, QString());
    pages.setTabText(0, QStringLiteral("Настройки"));
    pages.setTabText(1, QStringLiteral("О программе..."));
    auto* stack = pages.findChild<QStackedWidget*>();
    QVERIFY(stack);
    pages.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pages));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(stack);
    QVERIFY(iface);
    // The first page is current, so the stack carries the title of tab 0.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Настройки"));
    pages.setCurrentIndex(1);
    // The same interface is asked again after the switch: its name must follow the current page,
    // not stay as it was when first queried.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("О программе..."));
}

QTEST_MAIN(TestWidgetAccessibility)
#include "test_widget_accessibility.moc"
