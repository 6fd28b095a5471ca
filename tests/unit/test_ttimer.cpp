// SPDX-License-Identifier: MIT
// The once-a-second timer: aligned to the wall clock's second boundaries, never replaying ticks.
#include "platform/qt/time/QtTimer.h"
#include "platform/shared/SecondBoundary.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <thread>

using platform::qt::QtTimer;

class TestTTimer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void delayToNextTick_data();
    void delayToNextTick();
    void ticksFollowSecondBoundaries();
    void blockingHandlerIsNotReplayed();
    void disabledTimerIsSilent();
};

void TestTTimer::delayToNextTick_data() {
    QTest::addColumn<qint64>("nowMs");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("delay");
    QTest::newRow("on the boundary") << qint64(1'000'000) << 1000 << 1002;
    QTest::newRow("just after") << qint64(1'000'003) << 1000 << 999;
    QTest::newRow("mid second") << qint64(1'000'400) << 1000 << 602;
    QTest::newRow("just before") << qint64(1'000'999) << 1000 << 3;
    QTest::newRow("two seconds") << qint64(1'000'250) << 2000 << 1752;
    QTest::newRow("free-running 250") << qint64(1'000'100) << 250 << 250;
}

void TestTTimer::delayToNextTick() {
    QFETCH(qint64, nowMs);
    QFETCH(int, interval);
    QFETCH(int, delay);
    QCOMPARE(platform::seconds::delayToNextTick(static_cast<int>(nowMs % 1000), interval), delay);
}

// Each tick shows the next second: none skipped, none repeated, each early in its second.
void TestTTimer::ticksFollowSecondBoundaries() {
    QtTimer timer;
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
    QtTimer timer;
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
    QtTimer timer;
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

QTEST_MAIN(TestTTimer)
#include "test_ttimer.moc"
