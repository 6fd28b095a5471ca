// SPDX-License-Identifier: MIT
// The once-a-second timer: aligned to the wall clock's second boundaries, never replaying ticks.
#include "platform/qt/sound/SoundHold.h"
#include "platform/qt/time/Timer.h"
#include "platform/shared/SecondBoundary.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <thread>

using platform::qt::Timer;

class TestTTimer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void delayToNextTick_data();
    void delayToNextTick();
    void usToNextTick_data();
    void usToNextTick();
    void ticksFollowSecondBoundaries();
    void blockingHandlerIsNotReplayed();
    void disabledTimerIsSilent();
    void tickDuringASoundRunsOnceAfterIt();
};

void TestTTimer::delayToNextTick_data() {
    QTest::addColumn<long>("usIntoSecond");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("delay");
    QTest::newRow("on the boundary") << 0L << 1000 << 1000;
    QTest::newRow("just after") << 3'000L << 1000 << 997;
    QTest::newRow("mid second") << 400'000L << 1000 << 600;
    QTest::newRow("a fraction into a ms: rounded up, never early") << 400'250L << 1000 << 600;
    QTest::newRow("just before") << 999'001L << 1000 << 1;
    QTest::newRow("under a ms before") << 999'999L << 1000 << 1;
    QTest::newRow("two seconds") << 250'000L << 2000 << 1750;
    QTest::newRow("free-running 250") << 100'000L << 250 << 250;
}

void TestTTimer::delayToNextTick() {
    QFETCH(long, usIntoSecond);
    QFETCH(int, interval);
    QFETCH(int, delay);
    QCOMPARE(platform::seconds::delayToNextTick(usIntoSecond, interval), delay);
}

void TestTTimer::usToNextTick_data() {
    QTest::addColumn<long>("usIntoSecond");
    QTest::addColumn<int>("interval");
    QTest::addColumn<qint64>("delay");
    QTest::newRow("on the boundary") << 0L << 1000 << qint64(1'000'000);
    QTest::newRow("a fraction into a ms: to the boundary itself") << 400'250L << 1000 << qint64(599'750);
    QTest::newRow("a microsecond before") << 999'999L << 1000 << qint64(1);
    QTest::newRow("two seconds") << 250'000L << 2000 << qint64(1'750'000);
    QTest::newRow("free-running 250") << 100'000L << 250 << qint64(250'000);
    QTest::newRow("no interval") << 100'000L << 0 << qint64(0);
}

void TestTTimer::usToNextTick() {
    QFETCH(long, usIntoSecond);
    QFETCH(int, interval);
    QFETCH(qint64, delay);
    QCOMPARE(platform::seconds::usToNextTick(usIntoSecond, interval), delay);
}

// Each tick shows the next second: none skipped, none repeated, each early in its second.
void TestTTimer::ticksFollowSecondBoundaries() {
    Timer timer;
    QList<qint64> at;
    timer.OnTimer = [&at](TObject*) { at << QDateTime::currentMSecsSinceEpoch(); };
    QTRY_VERIFY_WITH_TIMEOUT(at.size() >= 4, 6000);
    for (qsizetype i = 0; i < at.size(); ++i) {
        QVERIFY2(at[i] % 1000 < 500, qPrintable(QString::number(at[i] % 1000)));
        if (i > 0)
            QCOMPARE(at[i] / 1000 - at[i - 1] / 1000, qint64(1));
    }
}

void TestTTimer::blockingHandlerIsNotReplayed() {
    Timer timer;
    QList<qint64> at;
    timer.OnTimer = [&at](TObject*) {
        at << QDateTime::currentMSecsSinceEpoch();
        if (at.size() == 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(2300));
    };
    QTRY_VERIFY_WITH_TIMEOUT(at.size() >= 3, 8000);
    // The tick after the long handler comes at the next boundary, not in a burst.
    QVERIFY(at[1] - at[0] >= 2300);
    QCOMPARE(at[2] / 1000 - at[1] / 1000, qint64(1));
}

void TestTTimer::disabledTimerIsSilent() {
    Timer timer;
    timer.setEnabled(false);
    int ticks = 0;
    timer.OnTimer = [&ticks](TObject* sender) {
        if (sender)
            ++ticks;
    };
    QTest::qWait(1500);
    QCOMPARE(ticks, 0);
    timer.setEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, 1500);
}

// While the clock speaks the event loop serves the window, but the tick waits: one that falls
// due runs once the sound is over, and the ticks go on from the next boundary.
void TestTTimer::tickDuringASoundRunsOnceAfterIt() {
    Timer timer;
    QList<qint64> at;
    timer.OnTimer = [&at](TObject*) { at << QDateTime::currentMSecsSinceEpoch(); };
    QTRY_VERIFY_WITH_TIMEOUT(at.size() >= 1, 2000);
    qint64 ended = 0;
    {
        const platform::qt::SoundCall sound;
        at.clear();
        QTest::qWait(2300);
        QCOMPARE(at.size(), 0);
        ended = QDateTime::currentMSecsSinceEpoch();
    }
    QTRY_VERIFY_WITH_TIMEOUT(at.size() >= 3, 4000);
    // Once, right after the sound (not one per second it lasted), then on the boundaries again.
    QVERIFY2(at[0] - ended < 300, qPrintable(QString("%1 ms after the sound").arg(at[0] - ended)));
    QVERIFY2(at[1] / 1000 - at[0] / 1000 == 1 && at[1] % 1000 < 500,
             qPrintable(QString::number(at[1] - at[0])));
    QCOMPARE(at[2] / 1000 - at[1] / 1000, qint64(1));
}

QTEST_MAIN(TestTTimer)
#include "test_ttimer.moc"
