// SPDX-License-Identifier: MIT
// The spin edit's value rules that every toolkit's spin edit follows.
#include "platform/shared/SpinEditRules.h"

#include <QTest>

using namespace platform::spinedit;

// Table-driven checks of how a spin edit reads its text, which text it accepts, what it rewrites
// when focus leaves and how it steps. QtTest calls each slot ending in _data first, then runs the
// slot of the same name once per row, so column names and types must match the QFETCH lines. Rows
// share no state. Reading takes its range from the row, while the other checks fix it at 1 to 60.
class TestSpinEditRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valueOfText_data();
    void valueOfText();
    void whatMayBeTyped_data();
    void whatMayBeTyped();
    void leavingTheControl_data();
    void leavingTheControl();
    void steps_data();
    void steps();
};

void TestSpinEditRules::valueOfText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::newRow("in range") << QByteArray("15") << 1 << 60 << 15;
    QTest::newRow("empty reads as min") << QByteArray("") << 1 << 60 << 1;
    QTest::newRow("lone minus reads as min") << QByteArray("-") << 0 << 23 << 0;
    QTest::newRow("lone plus reads as min") << QByteArray("+") << 0 << 59 << 0;
    QTest::newRow("above range held at max") << QByteArray("75") << 1 << 60 << 60;
    QTest::newRow("below range held at min") << QByteArray("0") << 1 << 60 << 1;
    QTest::newRow("negative held at min") << QByteArray("-5") << 0 << 23 << 0;
    QTest::newRow("plus sign") << QByteArray("+7") << 0 << 23 << 7;
    QTest::newRow("leading zeros") << QByteArray("007") << 0 << 59 << 7;
    // Twenty digits overflow even a 64-bit integer, so the reading must saturate at max instead of
    // wrapping or falling back to min.
    QTest::newRow("too long for an int") << QByteArray("99999999999999999999") << 1 << 60 << 60;
    QTest::newRow("letters spell nothing") << QByteArray("1a") << 1 << 60 << 1;
}

void TestSpinEditRules::valueOfText() {
    QFETCH(QByteArray, text);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, value);
    QCOMPARE(valueOf(text.toStdString(), min, max), value);
}

void TestSpinEditRules::whatMayBeTyped_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("shape");
    QTest::addColumn<bool>("complete");
    QTest::newRow("empty") << QByteArray("") << true << false;
    QTest::newRow("sign") << QByteArray("-") << true << false;
    QTest::newRow("number") << QByteArray("42") << true << true;
    // Shape ignores the range: 61 is well formed, yet one above the 60 passed to withinRange.
    QTest::newRow("beyond") << QByteArray("61") << true << false;
    QTest::newRow("letter") << QByteArray("4x") << false << false;
    QTest::newRow("sign inside") << QByteArray("4-") << false << false;
    QTest::newRow("space") << QByteArray(" 4") << false << false;
    // Both bytes lie above 0x7F; only ASCII digits count, whatever Unicode classes as a digit.
    QTest::newRow("non-ASCII digit") << QByteArray("\xd9\xa4") << false << false;
}

void TestSpinEditRules::whatMayBeTyped() {
    QFETCH(QByteArray, text);
    QFETCH(bool, shape);
    QFETCH(bool, complete);
    QCOMPARE(hasNumberShape(text.toStdString()), shape);
    QCOMPARE(withinRange(text.toStdString(), 1, 60), complete);
}

void TestSpinEditRules::leavingTheControl_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("corrected"); // empty: left as it is
    QTest::newRow("above") << QByteArray("75") << QByteArray("60");
    QTest::newRow("below") << QByteArray("0") << QByteArray("1");
    QTest::newRow("negative") << QByteArray("-3") << QByteArray("1");
    QTest::newRow("within") << QByteArray("30") << QByteArray();
    // The value 5 is in range, so the text stays "05"; correction goes by value, not spelling.
    QTest::newRow("leading zero within") << QByteArray("05") << QByteArray();
    // valueOf reads empty text as min, but leaving the control does not write that min back.
    QTest::newRow("empty stays") << QByteArray("") << QByteArray();
    QTest::newRow("sign stays") << QByteArray("-") << QByteArray();
}

void TestSpinEditRules::leavingTheControl() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, corrected);
    const std::optional<std::string> result = correctedOnLeave(text.toStdString(), 1, 60);
    // Compared before the text, so a missing correction fails here instead of slipping past the if
    // below.
    QCOMPARE(result.has_value(), !corrected.isEmpty());
    if (result)
        QCOMPARE(QByteArray::fromStdString(*result), corrected);
}

void TestSpinEditRules::steps_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("result");
    QTest::newRow("up") << 5 << 1 << 6;
    QTest::newRow("down") << 5 << -1 << 4;
    // Only the sign of the step count matters: 5 with 10 steps gives 6, not 15.
    QTest::newRow("ten at a time is one") << 5 << 10 << 6;
    QTest::newRow("stops at max") << 60 << 1 << 60;
    // 1 - 1 = 0 is below min, so the value holds at 1 and does not jump to 60.
    QTest::newRow("stops at min, no wrap") << 1 << -1 << 1;
    QTest::newRow("no step") << 5 << 0 << 5;
}

void TestSpinEditRules::steps() {
    QFETCH(int, value);
    QFETCH(int, steps);
    QFETCH(int, result);
    QCOMPARE(stepped(value, steps, 1, 60), result);
}

// No application object is created, which suffices because these checks use no widgets or event
// loop.
QTEST_APPLESS_MAIN(TestSpinEditRules)
#include "test_spinedit_rules.moc"
