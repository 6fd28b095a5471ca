// SPDX-License-Identifier: MIT
// The tray icon's click wait: sequences of presses and double-click reports, and what they raise.
#include "platform/shared/ClickWait.h"

#include <QStringList>
#include <QTest>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <tuple>

namespace {

// Plays a script against a ClickWait whose timer fires exactly on its deadline, unless the
// thread is busy then: the timer fires as soon as it is free again, before the input that
// waited. Script tokens, in time order:
//   p<ms>  a press of the left button handled at ms; r<ms> the right one, m<ms> the middle one
//   d<ms>  a double-click report handled at ms
//   e<ms>  the timer comes back at ms (early or not)
//   w<ms>  from the token before, the thread is busy until ms (a handler plays a phrase)
// Returns the events raised, as "click@ms" and "double@ms".
QString play(const QString& script, std::int64_t doubleClickMs, platform::ClickWait::Host host) {
    using Button = platform::ClickWait::Button;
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
            note(wait.press(at, Button::Left, host), at);
        else if (kind == QLatin1Char('r'))
            note(wait.press(at, Button::Right, host), at);
        else if (kind == QLatin1Char('m'))
            note(wait.press(at, Button::Middle, host), at);
        else if (kind == QLatin1Char('d'))
            note(wait.doubleClick(at), at);
        else if (kind == QLatin1Char('e'))
            note(wait.expire(at), at);
    }
    fireTimerUpTo(LLONG_MAX);
    return raised.join(QLatin1Char(' '));
}

// Which hosts a sequence is played on.
constexpr int kXEmbed = 1;
constexpr int kSni = 2;
constexpr int kBoth = kXEmbed | kSni;

} // namespace

class TestTrayClickWait : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sequences_data();
    void sequences();
    void deadlineFollowsTheFirstPress();
};

void TestTrayClickWait::sequences_data() {
    QTest::addColumn<int>("hosts");
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("doubleClickMs");
    QTest::addColumn<QString>("raised");

    // XEmbed: Qt reports the second press of a double-click as a press and a double-click.
    // StatusNotifierItem: one activation per press, never a double-click report.
    QTest::newRow("single press") << kBoth << "p0" << 400 << "click@400";
    QTest::newRow("timer back early") << kBoth << "p0 e399" << 400 << "click@400";
    QTest::newRow("xembed double-click") << kXEmbed << "p0 p80 d80" << 400 << "double@80";
    QTest::newRow("double report alone") << kXEmbed << "p0 d80" << 400 << "double@80";
    QTest::newRow("sni double-click") << kSni << "p0 p150" << 400 << "double@150";
    QTest::newRow("sni second press at interval") << kSni << "p0 p400" << 400 << "click@400 double@400";
    QTest::newRow("press in wait, past interval") << kBoth << "p0 p350" << 300 << "click@400";
    QTest::newRow("two single clicks") << kBoth << "p0 p700" << 400 << "click@400 click@1100";
    QTest::newRow("late double, xembed") << kXEmbed << "p0 p450 d450" << 500 << "click@400 double@450";
    QTest::newRow("late double, sni") << kSni << "p0 p450" << 500 << "click@400 double@450";
    QTest::newRow("triple click") << kXEmbed << "p0 p80 d80 p160" << 400 << "double@80 click@560";
    QTest::newRow("double, then a click") << kXEmbed << "p0 p80 d80 p900" << 400 << "double@80 click@1300";
    QTest::newRow("double report with no wait") << kXEmbed << "d500" << 400 << "double@500";
    QTest::newRow("both presses queued") << kXEmbed << "w1000 p1000 p1000 d1000" << 400 << "double@1000";
    QTest::newRow("wait ran out while busy")
        << kXEmbed << "p0 w3000 p3000 d3000" << 400 << "click@3000 double@3000";
    QTest::newRow("busy, then a late single") << kBoth << "p0 w3000 p3000" << 400 << "click@3000 click@3400";
    QTest::newRow("press while a phrase plays")
        << kBoth << "p0 e400 w2900 p2900" << 400 << "click@400 click@3300";
    // Only a second press of the same button is a double-click; another button's press during
    // the wait changes nothing.
    QTest::newRow("left then right") << kBoth << "p0 r100" << 400 << "click@400";
    QTest::newRow("left then middle") << kBoth << "p0 m100" << 400 << "click@400";
    QTest::newRow("right then left") << kBoth << "r0 p150" << 400 << "click@400";
    QTest::newRow("right, then a left double-click") << kSni << "r0 p150 p300" << 400 << "double@300";
    QTest::newRow("sni right double-click") << kSni << "r0 r150" << 400 << "double@150";
    QTest::newRow("sni middle double-click") << kSni << "m0 m150" << 400 << "double@150";
    QTest::newRow("xembed right double-click") << kXEmbed << "r0 d100" << 400 << "double@100";
    // XEmbed presses never make a double-click by themselves: the report does.
    QTest::newRow("xembed presses, no report") << kXEmbed << "p0 p150" << 400 << "click@400";
    // waybar: three activations for one double-click, at 0, 128 and 128 ms.
    QTest::newRow("waybar double-click") << kSni << "p0 p128 p128" << 400 << "double@128";
    QTest::newRow("sni extra activation late in the interval")
        << kSni << "p0 p128 p520" << 400 << "double@128";
    QTest::newRow("sni click after the double's interval")
        << kSni << "p0 p128 p600" << 400 << "double@128 click@1000";
}

void TestTrayClickWait::sequences() {
    QFETCH(int, hosts);
    QFETCH(QString, script);
    QFETCH(int, doubleClickMs);
    QFETCH(QString, raised);
    for (const auto& [bit, host, name] :
         {std::tuple{kXEmbed, platform::ClickWait::Host::ReportsDoubleClicks, "xembed"},
          std::tuple{kSni, platform::ClickWait::Host::ActivationsOnly, "sni"}}) {
        if (!(hosts & bit))
            continue;
        const QString got = play(script, doubleClickMs, host);
        QVERIFY2(got == raised, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), got)));
    }
}

void TestTrayClickWait::deadlineFollowsTheFirstPress() {
    platform::ClickWait wait(400, 300);
    QVERIFY(!wait.deadline());
    QVERIFY(wait.press(1000, platform::ClickWait::Button::Left, platform::ClickWait::Host::ActivationsOnly)
                .empty());
    QCOMPARE(wait.deadline().value_or(-1), std::int64_t{1400});
    // A press during the wait, too late to be a double-click, does not restart it.
    QVERIFY(wait.press(1350, platform::ClickWait::Button::Left, platform::ClickWait::Host::ActivationsOnly)
                .empty());
    QCOMPARE(wait.deadline().value_or(-1), std::int64_t{1400});
    QVERIFY(wait.expire(1399).empty());
    QCOMPARE(wait.expire(1400).size(), std::size_t{1});
    QVERIFY(!wait.deadline());
}

QTEST_APPLESS_MAIN(TestTrayClickWait)
#include "test_tray_clickwait.moc"
