// SPDX-License-Identifier: MIT
// Clock text (H:MM) and the every-N-minutes step.
#include "schedule/ClockText.h"

#include <QTest>

// Checks schedule::clockText, which writes an hour and minute as text, and schedule::intervalStep,
// which moves a time on by n minutes and wraps at midnight. Tables of chosen times cover the
// edges, and a loop then compares every step with plain arithmetic on minutes of the day.
class TestClockText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clockText_data();
    void clockText();
    void intervalStep_data();
    void intervalStep();
    void stepStaysOnTheClockForEveryMinuteAndN();
};

// The hour has no leading zero and the minute has two digits; 9:09 and 9:10 sit on either side of
// where the padding stops.
void TestClockText::clockText_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("text");
    QTest::newRow("midnight") << 0 << 0 << "0:00";
    QTest::newRow("9:05") << 9 << 5 << "9:05";
    QTest::newRow("9:09") << 9 << 9 << "9:09";
    QTest::newRow("9:10") << 9 << 10 << "9:10";
    QTest::newRow("10:30") << 10 << 30 << "10:30";
    QTest::newRow("23:59") << 23 << 59 << "23:59";
}

void TestClockText::clockText() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(schedule::clockText({hour, minute})), text);
}

void TestClockText::intervalStep_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("next");
    QTest::newRow("10:15+60") << 10 << 15 << 60 << "11:15";
    QTest::newRow("23:59+1") << 23 << 59 << 1 << "0:00";
    // 23:30 is minute 1410; 1410 + 45 = 1455, less the 1440 of a day leaves 15, hence 0:15.
    QTest::newRow("23:30+45") << 23 << 30 << 45 << "0:15";
    QTest::newRow("23:00+60") << 23 << 0 << 60 << "0:00";
    QTest::newRow("9:55+5") << 9 << 55 << 5 << "10:00";
    QTest::newRow("9:04+1") << 9 << 4 << 1 << "9:05";
    QTest::newRow("10:05+1") << 10 << 5 << 1 << "10:06";
    QTest::newRow("0:59+60") << 0 << 59 << 60 << "1:59";
}

// The result is compared through clockText, so a mistake in either function fails here.
void TestClockText::intervalStep() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, n);
    QFETCH(QString, next);
    QCOMPARE(QString::fromStdString(schedule::clockText(schedule::intervalStep({hour, minute}, n))), next);
}

void TestClockText::stepStaysOnTheClockForEveryMinuteAndN() {
    for (int n = 1; n <= 60; ++n) {
        for (int t = 0; t < 24 * 60; ++t) {
            const auto next = schedule::intervalStep({t / 60, t % 60}, n);
            // For example 23:59 with n = 60: (1439 + 60) % 1440 = 59, which is 0:59.
            QCOMPARE(next.hour * 60 + next.minute, (t + n) % (24 * 60));
        }
    }
}

QTEST_APPLESS_MAIN(TestClockText)
#include "test_clock_text.moc"
