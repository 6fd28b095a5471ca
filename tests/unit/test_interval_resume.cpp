// SPDX-License-Identifier: MIT
// Where the every-N-minutes time goes after minutes no tick saw or a step back of the clock, and
// reading the time back.
#include "schedule/IntervalResume.h"

#include <QTest>

// Checks three functions of the schedule namespace with plain values: no window, no clock object
// and no state shared between tests. Tables of named rows pin single cases as clock texts. Two
// sweeps then recompute the cadence rule arithmetically over many values of now and every N from 1
// to 60. The resumed and rewound tables feed the same kind of input, last, now, due time and N, to
// opposite directions of clock movement, and an empty result means the due time is kept.
class TestIntervalResume : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with the one named after it plus _data and runs the test once per row,
    // so the two names must change together.
    void resumedIntervalTime_data();
    void resumedIntervalTime();
    void resumedTimeIsOnTheCadenceAndLaterThanNow();
    void rewoundIntervalTime_data();
    void rewoundIntervalTime();
    void rewoundTimeIsOnTheCadenceWithinNOfNow();
    void parseClockText_data();
    void parseClockText();
};

namespace {

// Large enough that the day offsets used below, including negative ones, keep minute counts
// positive. The % arithmetic in the sweeps relies on that.
constexpr long long kDay0 = 20000;

// Minutes are counted across days, so a span over midnight is a plain difference: at(1, 0, 20) -
// at(0, 23, 50) is 30.
schedule::LocalMinute at(long long dayOffset, int hour, int minute) {
    return schedule::localMinute(kDay0 + dayOffset, {hour, minute});
}

} // namespace

void TestIntervalResume::resumedIntervalTime_data() {
    QTest::addColumn<qint64>("last");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<int>("dueHour");
    QTest::addColumn<int>("dueMinute");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("resumed"); // empty: nothing skipped, the time stays
    const auto row = [](const char* name, schedule::LocalMinute last, schedule::LocalMinute now, int dueHour,
                        int dueMinute, int n, const char* resumed) {
        // The casts matter: a streamed value must have exactly the type its column was declared
        // with.
        QTest::newRow(name) << qint64(last) << qint64(now) << dueHour << dueMinute << n << resumed;
    };
    row("next minute", at(0, 10, 4), at(0, 10, 5), 10, 5, 5, "");
    row("same minute", at(0, 10, 5), at(0, 10, 5), 10, 5, 5, "");
    row("due is now", at(0, 10, 0), at(0, 10, 5), 10, 5, 5, "");
    row("due just after the last", at(0, 10, 4), at(0, 10, 6), 10, 5, 5, "10:10");
    // A due time equal to last counts as already evaluated, so it isn't skipped and nothing moves.
    row("due is the last itself", at(0, 10, 5), at(0, 10, 9), 10, 5, 5, "");
    row("due still ahead", at(0, 10, 0), at(0, 10, 3), 10, 5, 5, "");
    row("four skipped", at(0, 8, 0), at(0, 8, 30), 8, 7, 7, "8:35");
    // The result must be strictly later than now: 8:07 + 7 is 8:14, which is now, so the answer is
    // 8:21.
    row("landing on the cadence waits a step", at(0, 8, 0), at(0, 8, 14), 8, 7, 7, "8:21");
    row("over midnight", at(0, 23, 50), at(1, 0, 20), 23, 55, 15, "0:25");
    row("due after midnight", at(0, 23, 50), at(1, 0, 20), 0, 10, 15, "0:25");
    row("N = 60 over midnight", at(0, 22, 30), at(1, 1, 10), 23, 0, 60, "2:00");
    // 1440 isn't a multiple of 7, so the cadence shifts from day to day: 206 steps are 1442
    // minutes, taking 10:07 to 10:09 a day later.
    row("a day forward", at(0, 10, 1), at(1, 10, 2), 10, 7, 7, "10:09");
    // Counting starts at 8:07 of day 3, and 8 steps of 7 give 9:03. Counting on from 8:07 of day 0
    // would give 9:02.
    row("days asleep: from the latest occurrence", at(0, 8, 0), at(3, 9, 1), 8, 7, 7, "9:03");
    row("set back", at(0, 10, 30), at(0, 9, 0), 10, 5, 5, "");
    row("set back over midnight", at(1, 0, 14), at(0, 23, 50), 0, 15, 5, "");
    row("date set back a day", at(0, 10, 1), at(-1, 10, 30), 10, 5, 5, "");
    // The first 9:00 after last is tomorrow's, beyond now, so none was skipped.
    row("due a day ago is not in a short span", at(0, 10, 0), at(0, 10, 30), 9, 0, 60, "");
}

void TestIntervalResume::resumedIntervalTime() {
    QFETCH(qint64, last);
    QFETCH(qint64, now);
    QFETCH(int, dueHour);
    QFETCH(int, dueMinute);
    QFETCH(int, n);
    QFETCH(QString, resumed);
    const auto result = schedule::resumedIntervalTime(last, now, {dueHour, dueMinute}, n);
    // No result becomes a null QString, which compares equal to the empty text in the table.
    QCOMPARE(result ? QString::fromStdString(schedule::clockText(*result)) : QString(), resumed);
}

// Every span up to two days, every N: the result is on the cadence of the skipped time, the first
// one later than now.
void TestIntervalResume::resumedTimeIsOnTheCadenceAndLaterThanNow() {
    const schedule::LocalMinute last = at(0, 23, 0);
    const schedule::HourMinute due{23, 30};
    const schedule::LocalMinute skipped = at(0, 23, 30);
    for (int n = 1; n <= 60; ++n) {
        // A stride of 7 shares no factor with 1440, so the second day tries other times of day
        // than the first.
        for (schedule::LocalMinute now = last + 1; now <= last + 2 * 24 * 60; now += 7) {
            const auto result = schedule::resumedIntervalTime(last, now, due, n);
            // At 23:30 itself the due time is still current, not skipped.
            if (now <= skipped) {
                QVERIFY(!result);
                continue;
            }
            QVERIFY(result);
            // Within one step after now...
            const long long ofDay = result->hour * 60 + result->minute;
            // The result has no day, so the distance is taken modulo a day. C++ % keeps the sign,
            // hence the added day: now 23:58 and result 0:05 give 7.
            const long long ahead = ((ofDay - now) % (24 * 60) + 24 * 60) % (24 * 60);
            QVERIFY(ahead >= 1 && ahead <= n);
            // ...and a whole number of steps after the latest 23:30 before now.
            const schedule::LocalMinute latest = now - 1 - ((now - 1 - skipped) % (24 * 60));
            QCOMPARE((now + ahead - latest) % n, 0);
        }
    }
}

void TestIntervalResume::rewoundIntervalTime_data() {
    QTest::addColumn<qint64>("last");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<int>("dueHour");
    QTest::addColumn<int>("dueMinute");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("rewound"); // empty: the time stays
    const auto row = [](const char* name, schedule::LocalMinute last, schedule::LocalMinute now, int dueHour,
                        int dueMinute, int n, const char* rewound) {
        QTest::newRow(name) << qint64(last) << qint64(now) << dueHour << dueMinute << n << rewound;
    };
    // The autumn change repeats the hour from 1:00 (New York 2026-11-01, Moscow 2014-10-26).
    row("fall back, N = 1", at(0, 1, 59), at(0, 1, 0), 2, 0, 1, "1:01");
    row("fall back, N = 2", at(0, 1, 59), at(0, 1, 0), 2, 0, 2, "1:02");
    // Twelve steps of 5 back from 2:02 give 1:02, the first time after 1:00. The cadence keeps its
    // offset from the hour.
    row("fall back, N = 5, off the hour", at(0, 1, 59), at(0, 1, 0), 2, 2, 5, "1:02");
    // The step is 59 minutes, not more than N, so 2:30 stays.
    row("fall back, N = 60", at(0, 1, 59), at(0, 1, 0), 2, 30, 60, "");
    row("half an hour back", at(0, 10, 4), at(0, 9, 30), 10, 5, 5, "9:35");
    row("now on the cadence waits a step", at(0, 10, 4), at(0, 9, 30), 10, 0, 5, "9:35");
    row("back by N keeps the time", at(0, 10, 4), at(0, 9, 59), 10, 5, 5, "");
    // Six minutes back exceeds N = 5. One step back from 10:05 gives 10:00, still after 9:58,
    // while 9:55 would not be.
    row("back by N + 1", at(0, 10, 4), at(0, 9, 58), 10, 5, 5, "10:00");
    row("back by less than N", at(0, 10, 20), at(0, 9, 50), 11, 0, 60, "");
    row("back over midnight", at(1, 0, 14), at(0, 23, 50), 0, 15, 5, "23:55");
    row("a day back, same time", at(0, 10, 1), at(-1, 10, 2), 10, 5, 5, "10:05");
    row("a day back, past the due time", at(0, 10, 1), at(-1, 10, 30), 10, 5, 5, "10:35");
    row("zone change nine hours back", at(0, 19, 5), at(0, 10, 6), 19, 6, 1, "10:07");
    // A forward move is left to resumedIntervalTime, so this must return nothing.
    row("forward is not back", at(0, 10, 4), at(0, 10, 30), 10, 5, 5, "");
    row("same minute", at(0, 10, 4), at(0, 10, 4), 10, 5, 5, "");
}

void TestIntervalResume::rewoundIntervalTime() {
    QFETCH(qint64, last);
    QFETCH(qint64, now);
    QFETCH(int, dueHour);
    QFETCH(int, dueMinute);
    QFETCH(int, n);
    QFETCH(QString, rewound);
    const auto result = schedule::rewoundIntervalTime(last, now, {dueHour, dueMinute}, n);
    QCOMPARE(result ? QString::fromStdString(schedule::clockText(*result)) : QString(), rewound);
}

// Every step back up to two days, every N, the awaited time up to N after the last evaluation:
// the result is on the awaited time's cadence, the first one later than now.
void TestIntervalResume::rewoundTimeIsOnTheCadenceWithinNOfNow() {
    const schedule::LocalMinute last = at(0, 0, 30);
    for (int n = 1; n <= 60; ++n) {
        for (int ahead = 1; ahead <= n; ++ahead) {
            const schedule::LocalMinute awaited = last + ahead;
            // The function gets only a time of day, while awaited keeps its day for the cadence
            // check below.
            const schedule::HourMinute due{static_cast<int>((awaited % 1440) / 60),
                                           static_cast<int>(awaited % 60)};
            for (schedule::LocalMinute now = last - 2 * 24 * 60; now <= last; now += 11) {
                const auto result = schedule::rewoundIntervalTime(last, now, due, n);
                // A step of exactly N still keeps the due time.
                if (last - now <= n) {
                    QVERIFY(!result);
                    continue;
                }
                QVERIFY(result);
                const long long ofDay = result->hour * 60 + result->minute;
                const long long after = ((ofDay - now) % (24 * 60) + 24 * 60) % (24 * 60);
                QVERIFY2(after >= 1 && after <= n, qPrintable(QString::number(after)));
                // Compares full minute counts, not times of day, because most N don't divide 1440.
                // now + after stays below awaited here, so the remainder can't be negative.
                QCOMPARE((awaited - (now + after)) % n, 0);
            }
        }
    }
}

void TestIntervalResume::parseClockText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hour"); // -1: not a clock text
    QTest::addColumn<int>("minute");
    QTest::newRow("0:00") << "0:00" << 0 << 0;
    QTest::newRow("9:05") << "9:05" << 9 << 5;
    QTest::newRow("23:59") << "23:59" << 23 << 59;
    QTest::newRow("empty") << "" << -1 << 0;
    // Only one spelling per time is accepted: 9:05 parses, 09:05 doesn't.
    QTest::newRow("leading zero") << "09:05" << -1 << 0;
    QTest::newRow("hour 24") << "24:00" << -1 << 0;
    QTest::newRow("minute 60") << "10:60" << -1 << 0;
    QTest::newRow("one minute digit") << "10:5" << -1 << 0;
    QTest::newRow("seconds") << "10:05:00" << -1 << 0;
    QTest::newRow("letters") << "1a:05" << -1 << 0;
    QTest::newRow("no hour") << ":05" << -1 << 0;
}

void TestIntervalResume::parseClockText() {
    QFETCH(QString, text);
    QFETCH(int, hour);
    QFETCH(int, minute);
    const auto time = schedule::parseClockText(text.toStdString());
    // The sign of the expected hour decides whether a value is due. The 0 minute in rejected rows
    // is a filler and is never compared.
    QCOMPARE(time.has_value(), hour >= 0);
    if (time) {
        QCOMPARE(time->hour, hour);
        QCOMPARE(time->minute, minute);
    }
}

// Supplies main. The moc include after it must follow the class, since a Q_OBJECT class defined in
// a .cpp has its meta-object code compiled here.
QTEST_MAIN(TestIntervalResume)
#include "test_interval_resume.moc"
