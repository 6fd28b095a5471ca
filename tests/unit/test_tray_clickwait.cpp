// SPDX-License-Identifier: MIT
// The tray icon's click wait: sequences of presses and double-click reports, and what they raise.
#include "platform/shared/ClickWait.h"

#include <QStringList>
#include <QTest>
#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// Plays a script against a ClickWait whose timer fires exactly on its deadline, unless the
// thread is busy then: the timer fires as soon as it is free again, before the input that
// waited. Script tokens, in time order:
//   p<ms>  a press handled at ms        d<ms>  a double-click report handled at ms
//   e<ms>  the timer comes back at ms (early or not)
//   w<ms>  from the token before, the thread is busy until ms (a handler plays a phrase)
// Returns the events raised, as "click@ms" and "double@ms".
QString play(const QString& script, std::int64_t doubleClickMs) {
    platform::ClickWait wait(400, doubleClickMs);
    QStringList raised;
    std::int64_t busyUntil = LLONG_MIN;
    const auto note = [&](const platform::ClickWait::Events& events, std::int64_t at) {
        for (const auto event : events)
            raised << QStringLiteral("%1@%2")
                          .arg(event == platform::ClickWait::Event::Click ? QLatin1String("click")
                                                                          : QLatin1String("double"))
                          .arg(at);
    };
    const auto fireTimerUpTo = [&](std::int64_t until) {
        while (const auto deadline = wait.deadline()) {
            const std::int64_t at = std::max(*deadline, busyUntil);
            if (at > until)
                return;
            note(wait.expire(at), at);
        }
    };
    for (const QString& token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const std::int64_t at = token.mid(1).toLongLong();
        const QChar kind = token.at(0);
        if (kind == QLatin1Char('w')) {
            busyUntil = at;
            continue;
        }
        fireTimerUpTo(at - 1);
        if (kind == QLatin1Char('p'))
            note(wait.press(at), at);
        else if (kind == QLatin1Char('d'))
            note(wait.doubleClick(at), at);
        else if (kind == QLatin1Char('e'))
            note(wait.expire(at), at);
    }
    fireTimerUpTo(LLONG_MAX);
    return raised.join(QLatin1Char(' '));
}

} // namespace

class TestTrayClickWait : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sequences_data();
    void sequences();
    void deadlineFollowsTheFirstPress();
};

void TestTrayClickWait::sequences_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("doubleClickMs");
    QTest::addColumn<QString>("raised");

    // XEmbed: Qt reports the second press of a double-click as a press and a double-click.
    // StatusNotifierItem: two presses, never a double-click report.
    QTest::newRow("single press") << "p0" << 400 << "click@400";
    QTest::newRow("timer back early") << "p0 e399" << 400 << "click@400";
    QTest::newRow("xembed double-click") << "p0 p80 d80" << 400 << "double@80";
    QTest::newRow("double report alone") << "p0 d80" << 400 << "double@80";
    QTest::newRow("sni double-click") << "p0 p150" << 400 << "double@150";
    QTest::newRow("sni second press at interval") << "p0 p400" << 400 << "click@400 double@400";
    QTest::newRow("press in wait, past interval") << "p0 p350" << 300 << "click@400";
    QTest::newRow("two single clicks") << "p0 p700" << 400 << "click@400 click@1100";
    QTest::newRow("late double, xembed") << "p0 p450 d450" << 500 << "click@400 double@450";
    QTest::newRow("late double, sni") << "p0 p450" << 500 << "click@400 double@450";
    QTest::newRow("triple click") << "p0 p80 d80 p160" << 400 << "double@80 click@560";
    QTest::newRow("double, then a click") << "p0 p80 d80 p900" << 400 << "double@80 click@1300";
    QTest::newRow("double report with no wait") << "d500" << 400 << "double@500";
    QTest::newRow("both presses queued") << "w1000 p1000 p1000 d1000" << 400 << "double@1000";
    QTest::newRow("wait ran out while busy") << "p0 w3000 p3000 d3000" << 400 << "click@3000 double@3000";
    QTest::newRow("busy, then a late single") << "p0 w3000 p3000" << 400 << "click@3000 click@3400";
    QTest::newRow("press while a phrase plays") << "p0 e400 w2900 p2900" << 400 << "click@400 click@3300";
}

void TestTrayClickWait::sequences() {
    QFETCH(QString, script);
    QFETCH(int, doubleClickMs);
    QFETCH(QString, raised);
    QCOMPARE(play(script, doubleClickMs), raised);
}

void TestTrayClickWait::deadlineFollowsTheFirstPress() {
    platform::ClickWait wait(400, 300);
    QVERIFY(!wait.deadline());
    QVERIFY(wait.press(1000).empty());
    QCOMPARE(wait.deadline().value_or(-1), std::int64_t{1400});
    // A press during the wait, too late to be a double-click, does not restart it.
    QVERIFY(wait.press(1350).empty());
    QCOMPARE(wait.deadline().value_or(-1), std::int64_t{1400});
    QVERIFY(wait.expire(1399).empty());
    QCOMPARE(wait.expire(1400).size(), std::size_t{1});
    QVERIFY(!wait.deadline());
}

QTEST_APPLESS_MAIN(TestTrayClickWait)
#include "test_tray_clickwait.moc"
