// SPDX-License-Identifier: MIT
// The clock tick's decision without the window: a tick every second through scripted clock
// steps, changes of zone, the autumn change and sleeps, and what the window is told to do.
#include "schedule/ClockTick.h"

#include <QStringList>
#include <QTest>

namespace {

constexpr long long kDay0 = 20000;
constexpr long long kSecondsPerDay = 24 * 60 * 60;

long long secondsOfDay(const QString& time) {
    const QStringList parts = time.split(QLatin1Char(':'));
    return parts.value(0).toLongLong() * 3600 + parts.value(1).toLongLong() * 60 +
           parts.value(2).toLongLong();
}

// The window's side of the tick: it keeps the tick's state, takes Edit3's new text and notes what
// it is told to do: "+CLIP" for a clip made ready, "ring", and "H:MM" for the time said.
struct Ticking {
    schedule::TriggerSettings settings;
    schedule::TickState state;
    long long wall = 0;        // local seconds on the calendar
    long long monotonicMs = 0; // runs on only as time passes
    QStringList events;

    platform::LocalTime reading() const {
        const long long ofDay = wall % kSecondsPerDay;
        return {static_cast<int>(ofDay / 3600), static_cast<int>(ofDay / 60 % 60),
                static_cast<int>(ofDay % 60), wall / kSecondsPerDay, monotonicMs};
    }

    void tick() {
        const platform::LocalTime now = reading();
        const schedule::TickDecision decision = schedule::decideTick(settings, now, state);
        if (decision.prepare)
            events << QLatin1Char('+') + QString::fromStdString(*decision.prepare);
        state = decision.state;
        if (decision.intervalText)
            settings.intervalText = *decision.intervalText;
        if (decision.ring)
            events << QStringLiteral("ring");
        if (decision.say)
            events << QString::fromStdString(schedule::clockText({now.hour, now.minute}));
    }

    // "run H:MM:SS": a tick each second up to that time of day (the next one it comes to);
    // "step S": the wall clock stepped by S seconds, then a tick; "sleep S": S seconds pass with
    // the monotonic clock stopped (a suspend), then a tick.
    bool play(const QStringList& script) {
        for (int i = 0; i + 1 < script.size(); i += 2) {
            const QString& verb = script[i];
            const QString& value = script[i + 1];
            if (verb == QLatin1String("run")) {
                const long long target = secondsOfDay(value);
                for (int guard = 0; guard <= kSecondsPerDay; ++guard) {
                    ++wall;
                    monotonicMs += 1000;
                    tick();
                    if (wall % kSecondsPerDay == target)
                        break;
                }
            } else if (verb == QLatin1String("step") || verb == QLatin1String("sleep")) {
                wall += value.toLongLong();
                tick();
            } else {
                return false;
            }
        }
        return true;
    }
};

} // namespace

class TestScheduleTick : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void throughClockChanges_data();
    void throughClockChanges();
    void gateValueFromElsewhereHidesTheMemory();
};

void TestScheduleTick::throughClockChanges_data() {
    QTest::addColumn<QString>("option"); // "hourly", "interval N" (ticked at the start), "reminder H:MM"
    QTest::addColumn<QString>("start");  // the first tick, H:MM:SS on day 0
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("edit3"); // at the end; "" where the interval is off
    const auto row = [](const char* name, const char* option, const char* start, const char* script,
                        const char* events, const char* edit3 = "") {
        QTest::newRow(name) << option << start << script << events << edit3;
    };
    row("first tick evaluates its minute", "hourly", "11:00:00", "run 11:00:10", "11:00");
    row("hourly, clock running", "hourly", "10:59:50", "run 11:01:10", "+11 11:00");
    // A step back of less than a minute shows minutes evaluated already: none is evaluated again.
    row("NTP step 8 s back across the hour", "hourly", "10:59:50", "run 11:00:03 step -8 run 11:01:10",
        "+11 11:00");
    row("59 s back across the hour", "hourly", "10:59:50", "run 11:00:30 step -59 run 11:01:10", "+11 11:00");
    row("step back inside the minute", "hourly", "10:59:50", "run 11:00:30 step -20 run 11:01:05",
        "+11 11:00");
    row("step back before the hour", "hourly", "10:59:40", "run 10:59:50 step -8 run 11:00:05", "+11 11:00");
    row("interval, 8 s back after a hit", "interval 1", "10:59:30", "run 11:00:05 step -8 run 11:01:05",
        "+11 11:00 +11 11:01", "11:02");
    row("reminder, 8 s back after the ring", "reminder 11:00", "10:59:50",
        "run 11:00:03 step -8 run 11:00:30", "+ring ring 11:00");
    // A minute or more back: earlier minutes recur, and each is evaluated again.
    row("a minute back says the hour again", "hourly", "10:59:50", "run 11:00:30 step -60 run 11:00:40",
        "+11 11:00 +11 11:00");
    row("an hour back says the hour again", "hourly", "10:59:50", "run 11:00:30 step -3600 run 11:00:10",
        "+11 11:00 +11 11:00");
    // The autumn change: 1:59:59 is followed by 1:00:00 (New York 2026-11-01, Moscow 2014-10-26).
    row("autumn change, N = 1", "interval 1", "1:59:30", "run 1:59:59 step -3599 run 1:01:05", "+2 +1 1:01",
        "1:02");
    row("autumn change, N = 2", "interval 2", "1:59:40", "run 1:59:59 step -3599 run 1:01:05", "+1 1:01",
        "1:03");
    row("autumn change, hourly says 1:00 again", "hourly", "0:59:50", "run 1:59:59 step -3599 run 2:00:05",
        "+1 1:00 +2 1:00 +2 2:00");
    row("set back half an hour, N = 5", "interval 5", "10:00:10", "run 10:04:59 step -2100 run 9:30:05",
        "+10 +9 9:30", "9:35");
    // A change of zone is a step of the local clock like any other.
    row("zone nine hours back, N = 1", "interval 1", "19:05:10", "run 19:05:30 step -32400 run 10:07:05",
        "+10 10:07", "10:08");
    row("zone nine hours forward, N = 1", "interval 1", "10:05:10", "run 10:05:30 step 32400 run 19:07:05",
        "+19 19:07", "19:08");
    row("zone three and a half hours back, hourly", "hourly", "19:59:50",
        "run 20:00:10 step -12600 run 17:00:05", "+20 20:00 +17 17:00");
    // Asleep, the monotonic clock stands: the wall clock's lead grows, as after a step forward.
    row("two hours asleep", "hourly", "10:59:50", "run 11:00:05 sleep 7200 run 14:00:05",
        "+11 11:00 +14 14:00");
    row("asleep past the interval's time", "interval 5", "10:00:10", "run 10:03:00 sleep 600 run 10:15:05",
        "+10 10:15", "10:20");
}

void TestScheduleTick::throughClockChanges() {
    QFETCH(QString, option);
    QFETCH(QString, start);
    QFETCH(QString, script);
    QFETCH(QString, events);
    QFETCH(QString, edit3);
    Ticking ticking;
    ticking.wall = kDay0 * kSecondsPerDay + secondsOfDay(start);
    const QStringList words = option.split(QLatin1Char(' '));
    if (words[0] == QLatin1String("hourly")) {
        ticking.settings.hourly = true;
    } else if (words[0] == QLatin1String("interval")) {
        // Ticked at the start, as ShowNextTime shows it.
        ticking.settings.interval = true;
        ticking.settings.intervalMinutes = words[1].toInt();
        const platform::LocalTime now = ticking.reading();
        ticking.settings.intervalText = schedule::clockText(
            schedule::intervalStep({now.hour, now.minute}, ticking.settings.intervalMinutes));
    } else {
        const QStringList at = words[1].split(QLatin1Char(':'));
        ticking.settings.reminder = true;
        ticking.settings.reminderHour = at[0].toInt();
        ticking.settings.reminderMinute = at[1].toInt();
    }
    ticking.tick();
    QVERIFY(ticking.play(script.split(QLatin1Char(' '))));
    QCOMPARE(ticking.events.join(QLatin1Char(' ')), events);
    if (ticking.settings.interval)
        QCOMPARE(QString::fromStdString(ticking.settings.intervalText), edit3);
}

// The memory counts only while the gate names its minute: a gate set from elsewhere (255 at the
// window's start) is a fresh start, and the minute is evaluated whatever the memory says.
void TestScheduleTick::gateValueFromElsewhereHidesTheMemory() {
    schedule::TriggerSettings settings;
    settings.hourly = true;
    const platform::LocalTime at11{11, 0, 5, kDay0, 1000000};
    schedule::TickState state{5, schedule::EvaluatedMinute{schedule::localMinute(kDay0, {11, 5}), 6, 0}};
    QVERIFY(schedule::decideTick(settings, at11, state).say);
    state.lastMinute = schedule::kNoMinute;
    QVERIFY(schedule::decideTick(settings, at11, state).say);
    QCOMPARE(schedule::decideTick(settings, at11, state).state.lastMinute, 0);
}

QTEST_APPLESS_MAIN(TestScheduleTick)
#include "test_schedule_tick.moc"
