// SPDX-License-Identifier: MIT
// The schedule controls, ShowNextTime and the clock tick on the real window, with a settable clock.
#include "fixtures.h"
#include "platform/qt/widgets/Colors.h"
#include "schedule/ClockTick.h"
#include "speech/TimePhrase.h"

#include <QLineEdit>
#include <QTest>
#include <QTime>
#include <memory>

class TestSchedule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void startState();
    void nextTimeWhenTicked_data();
    void nextTimeWhenTicked();
    void untickTurnsEdit3OffAndRetickCountsFromNow();
    void changingIntervalTicksBoxAndRestartsCount_data();
    void changingIntervalTicksBoxAndRestartsCount();
    void emptiedIntervalReadsAsOne();
    void clickInIntervalTextOnlyTicks();
    void reminderControlsTickOnlyTheirBox_data();
    void reminderControlsTickOnlyTheirBox();

    void tickShowsTimeText();
    void firstTickSaysNothing();
    void hourly_data();
    void hourly();
    void reminderSetToCurrentMinuteWaitsADay();
    void allThreeDueAtOnce();
    void intervalAndHourlyOnTheSameMinuteSpeakOnce();
    void intervalAcrossMidnight();
    void intervalResumesOnCadenceAfterSkippedMinutes_data();
    void intervalResumesOnCadenceAfterSkippedMinutes();
    void sleepEndingOnTheSameMinuteNumberResumesAtTheNextMinute();
    void intervalAfterTheClockIsSetBack_data();
    void intervalAfterTheClockIsSetBack();
    void missedIntervalMinuteComesAgainAfterTheClockIsSetBack();
    void reminderSkippedBySleepIsNotRungLate();
    void clockSetBackEvaluatesAgain();
    void stepBackAcrossTheHour_data();
    void stepBackAcrossTheHour();
    void sameMinuteHoursApartIsNotEvaluated();
    void timeAfterRingIsReadAfterTheRing();
    void intervalKeepsExactSpacing();

private:
    void tickAt(int hour, int minute, int second = 0);
    void tickOnDayAt(long long day, const QString& time);
    void tickEveryMinuteUntil(const QString& time);
    static QString phraseAt(const QString& time);
    QString heard() const { return sound_->clips().join(QLatin1Char(' ')); }
    QLineEdit* textOf(platform::qt::SpinEditWidget* spin) const { return spin->findChild<QLineEdit*>(); }

    std::unique_ptr<WindowFixture> fixture_;
    MockClock* clock_ = nullptr;
    RecordingSound* sound_ = nullptr;
    TForm1* form_ = nullptr;
    app::qt::Form1Window* window_ = nullptr;
};

void TestSchedule::init() {
    fixture_ = std::make_unique<WindowFixture>();
    clock_ = &fixture_->clock;
    sound_ = &fixture_->sound;
    form_ = &fixture_->form;
    window_ = &fixture_->window;
    // The tests drive every tick themselves.
    form_->Timer1->setEnabled(false);
}

void TestSchedule::cleanup() {
    fixture_.reset();
}

void TestSchedule::tickAt(int hour, int minute, int second) {
    clock_->set(hour, minute, second);
    form_->Timer1Timer(form_->Timer1);
}

// `time` is H:MM or H:MM:SS.
void TestSchedule::tickOnDayAt(long long day, const QString& time) {
    const QTime t = QTime::fromString(time, time.count(QLatin1Char(':')) == 2 ? "H:mm:ss" : "H:mm");
    QVERIFY2(t.isValid(), qPrintable(time));
    clock_->setDay(day);
    tickAt(t.hour(), t.minute(), t.second());
}

// A tick at second 0 of every minute from the clock's time on, across midnight, up to `time` (H:MM).
void TestSchedule::tickEveryMinuteUntil(const QString& time) {
    const QTime target = QTime::fromString(time, "H:mm");
    QVERIFY2(target.isValid(), qPrintable(time));
    for (int guard = 0; guard <= 24 * 60; ++guard) {
        const platform::LocalTime now = clock_->now();
        clock_->advance(60 - now.second);
        form_->Timer1Timer(form_->Timer1);
        const platform::LocalTime reached = clock_->now();
        if (reached.hour == target.hour() && reached.minute == target.minute())
            return;
    }
    QFAIL("the time never came");
}

QString TestSchedule::phraseAt(const QString& time) {
    const QTime t = QTime::fromString(time, "H:mm");
    QStringList clips;
    for (const std::string& clip : speech::timePhrase(t.hour(), t.minute()))
        clips << QString::fromStdString(clip);
    return clips.join(QLatin1Char(' '));
}

void TestSchedule::startState() {
    QVERIFY(!window_->CheckBox1->isChecked());
    QVERIFY(!window_->CheckBox2->isChecked());
    QVERIFY(!window_->CheckBox3->isChecked());
    QCOMPARE(window_->SpinEdit1->Value(), 1);
    QCOMPARE(window_->SpinEdit2->Value(), 0);
    QCOMPARE(window_->SpinEdit3->Value(), 0);
    QCOMPARE(window_->Edit3->text(), QString());
    QVERIFY(!platform::qt::hasWindowBackground(window_->Edit3));
    QCOMPARE(LastMinute, 255);
}

void TestSchedule::nextTimeWhenTicked_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("shown");
    QTest::newRow("10:15 N=60") << 10 << 15 << 0 << 60 << "11:15";
    QTest::newRow("23:59 N=1") << 23 << 59 << 0 << 1 << "0:00";
    QTest::newRow("23:30 N=45") << 23 << 30 << 0 << 45 << "0:15";
    QTest::newRow("23:00 N=60") << 23 << 0 << 0 << 60 << "0:00";
    QTest::newRow("9:55 N=5") << 9 << 55 << 0 << 5 << "10:00";
    QTest::newRow("9:04 N=1") << 9 << 4 << 0 << 1 << "9:05";
    QTest::newRow("10:05:50 N=1 counts whole minutes") << 10 << 5 << 50 << 1 << "10:06";
}

void TestSchedule::nextTimeWhenTicked() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(int, n);
    QFETCH(QString, shown);
    window_->SpinEdit1->setValue(n);
    window_->CheckBox1->setChecked(false);
    clock_->set(hour, minute, second);
    window_->CheckBox1->setChecked(true);
    QCOMPARE(window_->Edit3->text(), shown);
    QVERIFY(platform::qt::hasWindowBackground(window_->Edit3));
}

void TestSchedule::untickTurnsEdit3OffAndRetickCountsFromNow() {
    clock_->set(10, 0);
    window_->CheckBox1->setChecked(true);
    QCOMPARE(window_->Edit3->text(), QStringLiteral("10:01"));
    window_->CheckBox1->setChecked(false);
    QCOMPARE(window_->Edit3->text(), QString());
    QVERIFY(!platform::qt::hasWindowBackground(window_->Edit3));
    clock_->set(10, 7);
    window_->CheckBox1->setChecked(true);
    QCOMPARE(window_->Edit3->text(), QStringLiteral("10:08"));
    QVERIFY(platform::qt::hasWindowBackground(window_->Edit3));
}

void TestSchedule::changingIntervalTicksBoxAndRestartsCount_data() {
    QTest::addColumn<bool>("tickedBefore");
    QTest::newRow("box unticked") << false;
    QTest::newRow("box ticked") << true;
}

void TestSchedule::changingIntervalTicksBoxAndRestartsCount() {
    QFETCH(bool, tickedBefore);
    clock_->set(10, 0);
    window_->CheckBox1->setChecked(tickedBefore);
    clock_->set(10, 20);
    window_->SpinEdit1->setValue(15);
    QVERIFY(window_->CheckBox1->isChecked());
    QCOMPARE(window_->Edit3->text(), QStringLiteral("10:35"));
    QVERIFY(platform::qt::hasWindowBackground(window_->Edit3));
    QVERIFY(!window_->CheckBox2->isChecked());
    QVERIFY(!window_->CheckBox3->isChecked());
}

void TestSchedule::emptiedIntervalReadsAsOne() {
    window_->SpinEdit1->setValue(30);
    window_->CheckBox1->setChecked(false);
    clock_->set(12, 0);
    textOf(window_->SpinEdit1)->clear();
    QVERIFY(window_->CheckBox1->isChecked());
    QCOMPARE(window_->Edit3->text(), QStringLiteral("12:01"));
    QCOMPARE(textOf(window_->SpinEdit1)->text(), QString());
}

void TestSchedule::clickInIntervalTextOnlyTicks() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    clock_->set(10, 0);
    QTest::mouseClick(textOf(window_->SpinEdit1), Qt::LeftButton);
    QVERIFY(window_->CheckBox1->isChecked());
    QCOMPARE(window_->Edit3->text(), QStringLiteral("10:01"));
    // Already ticked: a later click recomputes nothing, although the clock has moved on.
    clock_->set(10, 30);
    QTest::mouseClick(textOf(window_->SpinEdit1), Qt::LeftButton);
    QCOMPARE(window_->Edit3->text(), QStringLiteral("10:01"));
}

void TestSchedule::reminderControlsTickOnlyTheirBox_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("byClick");
    QTest::newRow("hour changed") << 2 << false;
    QTest::newRow("minute changed") << 3 << false;
    QTest::newRow("hour clicked") << 2 << true;
    QTest::newRow("minute clicked") << 3 << true;
}

void TestSchedule::reminderControlsTickOnlyTheirBox() {
    QFETCH(int, which);
    QFETCH(bool, byClick);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    platform::qt::SpinEditWidget* spin = which == 2 ? window_->SpinEdit2 : window_->SpinEdit3;
    if (byClick)
        QTest::mouseClick(textOf(spin), Qt::LeftButton);
    else
        spin->setValue(7);
    QVERIFY(window_->CheckBox2->isChecked());
    QVERIFY(!window_->CheckBox1->isChecked());
    QVERIFY(!window_->CheckBox3->isChecked());
    QCOMPARE(window_->Edit3->text(), QString());
}

void TestSchedule::tickShowsTimeText() {
    tickAt(9, 5, 7);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Pelmar-Clock v2.0      Time:9:05:07"));
    QCOMPARE(window_->say1->toolTip(), QStringLiteral("9:05:07"));
}

void TestSchedule::firstTickSaysNothing() {
    tickAt(10, 0, 0);
    QCOMPARE(LastMinute, 0);
    QCOMPARE(heard(), QString());
}

// Ticked during a minute already evaluated, the hourly option first speaks at the next full hour.
void TestSchedule::hourly_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("10 -> 11") << 10 << "11 chas2 0 min1";
    QTest::newRow("23 -> midnight") << 23 << "0 chas2 0 min1";
}

void TestSchedule::hourly() {
    QFETCH(int, hour);
    QFETCH(QString, phrase);
    tickAt(hour, 0, 0);
    tickAt(hour, 0, 30);
    window_->CheckBox3->setChecked(true);
    for (int minute = 0; minute < 60; ++minute)
        for (int second = minute == 0 ? 31 : 0; second < 60; second += 10)
            tickAt(hour, minute, second);
    QCOMPARE(heard(), QString());
    if (hour == 23)
        clock_->setDay(clock_->day() + 1);
    tickAt((hour + 1) % 24, 0, 0);
    QCOMPARE(heard(), phrase);
    tickAt((hour + 1) % 24, 0, 1);
    tickAt((hour + 1) % 24, 0, 59);
    QCOMPARE(heard(), phrase);
}

void TestSchedule::reminderSetToCurrentMinuteWaitsADay() {
    tickAt(10, 5, 0);
    clock_->set(10, 5, 20);
    window_->SpinEdit2->setValue(10);
    window_->SpinEdit3->setValue(5);
    QVERIFY(window_->CheckBox2->isChecked());
    // A tick every minute round the clock: the reminder rings once, a day later.
    for (int i = 1; i <= 24 * 60; ++i) {
        const int t = (10 * 60 + 5 + i) % (24 * 60);
        if (t == 0)
            clock_->setDay(clock_->day() + 1);
        tickAt(t / 60, t % 60, 0);
        if (i < 24 * 60)
            QCOMPARE(heard(), QString());
    }
    QCOMPARE(heard(), QStringLiteral("ring 10 chas2 5 min1"));
}

void TestSchedule::allThreeDueAtOnce() {
    clock_->set(9, 59, 10);
    window_->CheckBox1->setChecked(true); // N = 1: due at 10:00
    window_->CheckBox3->setChecked(true);
    window_->SpinEdit2->setValue(10); // reminder at 10:00
    tickAt(9, 59, 11);
    tickAt(10, 0, 0);
    QCOMPARE(heard(), QStringLiteral("ring 10 chas2 0 min1"));
    QCOMPARE(window_->Edit3->text(), QStringLiteral("10:01"));
    QVERIFY(platform::qt::hasWindowBackground(window_->Edit3));
}

void TestSchedule::intervalAndHourlyOnTheSameMinuteSpeakOnce() {
    tickAt(9, 0, 0);
    window_->SpinEdit1->setValue(60);
    window_->CheckBox3->setChecked(true);
    tickAt(9, 0, 1);
    for (int t = 9 * 60 + 1; t < 13 * 60; ++t)
        tickAt(t / 60, t % 60, 0);
    QCOMPARE(heard(), QStringLiteral("10 chas2 0 min1 11 chas2 0 min1 12 chas2 0 min1"));
    QCOMPARE(window_->Edit3->text(), QStringLiteral("13:00"));
}

void TestSchedule::intervalAcrossMidnight() {
    clock_->set(23, 59, 0);
    window_->CheckBox1->setChecked(true);
    QCOMPARE(window_->Edit3->text(), QStringLiteral("0:00"));
    tickAt(23, 59, 1);
    clock_->setDay(clock_->day() + 1);
    tickAt(0, 0, 0);
    QCOMPARE(heard(), QStringLiteral("0 chas2 0 min1"));
    QCOMPARE(window_->Edit3->text(), QStringLiteral("0:01"));
}

// The clock runs on past the due minute without a tick seeing it (sleep, clock set forward,
// blocked thread): the interval goes on from the missed time on its cadence, nothing is said late,
// and the next time on the cadence is said when it comes.
void TestSchedule::intervalResumesOnCadenceAfterSkippedMinutes_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("ticked");   // CheckBox1 ticked then, on day 0
    QTest::addColumn<QString>("lastTick"); // the last tick before the gap, on day 0
    QTest::addColumn<int>("wakeDay");
    QTest::addColumn<QString>("wake");
    QTest::addColumn<QString>("shown");      // Edit3 after the first tick after the gap
    QTest::addColumn<QString>("saidAtWake"); // a time due at the very minute of waking
    const auto row = [](const char* name, int n, const char* ticked, const char* lastTick, int wakeDay,
                        const char* wake, const char* shown, const char* saidAtWake = "") {
        QTest::newRow(name) << n << ticked << lastTick << wakeDay << wake << shown << saidAtWake;
    };
    row("125 s stop across the due minute", 1, "10:00:10", "10:00:50", 0, "10:02:55", "10:03");
    row("sleep across the due minute", 5, "10:00:10", "10:04:50", 0, "10:06:55", "10:10");
    row("step forward across four due times", 7, "8:00:10", "8:00:30", 0, "8:30:10", "8:35");
    row("sleep longer than N", 60, "10:05:10", "10:05:10", 0, "11:06:00", "12:05");
    row("midnight in between", 15, "23:40:10", "23:50:00", 1, "0:20:05", "0:25");
    row("midnight and the due time on the hour", 30, "23:30:10", "23:58:00", 1, "0:40:00", "1:00");
    // The due time 10:07 of day 0 goes on by 206 steps of 7 to 10:09 of day 1.
    row("date set a day forward", 7, "10:00:10", "10:01:00", 1, "10:02:30", "10:09");
    row("three days asleep", 7, "8:00:10", "8:00:10", 3, "9:01:00", "9:03");
    row("step forward onto the due minute is said", 10, "10:00:10", "10:00:30", 0, "10:10:30", "10:20",
        "10:10");
}

void TestSchedule::intervalResumesOnCadenceAfterSkippedMinutes() {
    QFETCH(int, n);
    QFETCH(QString, ticked);
    QFETCH(QString, lastTick);
    QFETCH(int, wakeDay);
    QFETCH(QString, wake);
    QFETCH(QString, shown);
    QFETCH(QString, saidAtWake);
    const long long day0 = clock_->day();
    window_->SpinEdit1->setValue(n);
    window_->CheckBox1->setChecked(false);
    tickOnDayAt(day0, ticked);
    window_->CheckBox1->setChecked(true);
    tickOnDayAt(day0, lastTick);
    QCOMPARE(heard(), QString());

    tickOnDayAt(day0 + wakeDay, wake);
    const QString atWake = saidAtWake.isEmpty() ? QString() : phraseAt(saidAtWake);
    QCOMPARE(window_->Edit3->text(), shown);
    QCOMPARE(heard(), atWake);

    tickEveryMinuteUntil(shown);
    QCOMPARE(heard(), (atWake.isEmpty() ? QString() : atWake + QLatin1Char(' ')) + phraseAt(shown));
    const QTime next = QTime::fromString(shown, "H:mm").addSecs(n * 60);
    QCOMPARE(window_->Edit3->text(), next.toString("H:mm"));
}

// The minute gate sees the same minute number an hour later as the minute already evaluated; the
// next minute's tick finds the due time skipped.
void TestSchedule::sleepEndingOnTheSameMinuteNumberResumesAtTheNextMinute() {
    clock_->set(10, 5, 10);
    window_->SpinEdit1->setValue(60);
    tickAt(10, 5, 10);
    QCOMPARE(window_->Edit3->text(), QStringLiteral("11:05"));
    tickAt(11, 5, 30);
    QCOMPARE(window_->Edit3->text(), QStringLiteral("11:05"));
    QCOMPARE(heard(), QString());
    tickAt(11, 6, 0);
    QCOMPARE(window_->Edit3->text(), QStringLiteral("12:05"));
    QCOMPARE(heard(), QString());
}

// Set back, the clock shows earlier minutes again. By up to N minutes the due time stays and is
// said when it comes; by more, the interval goes on on its cadence from the time it waited for,
// counted back to the first time after now, so that the next announcement comes within N minutes.
void TestSchedule::intervalAfterTheClockIsSetBack_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("ticked");   // CheckBox1 ticked then, on day 0
    QTest::addColumn<QString>("lastTick"); // on day 0
    QTest::addColumn<int>("backDay");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("shown"); // Edit3 after the first tick after the step, said when it comes
    const auto row = [](const char* name, int n, const char* ticked, const char* lastTick, int backDay,
                        const char* back, const char* shown) {
        QTest::newRow(name) << n << ticked << lastTick << backDay << back << shown;
    };
    row("half an hour back", 5, "10:00:10", "10:04:59", 0, "9:30:00", "9:35");
    row("back over midnight", 5, "0:10:10", "0:14:30", -1, "23:50:00", "23:55");
    row("date set a day back", 5, "10:00:10", "10:01:30", -1, "10:02:00", "10:05");
    row("date a day back, time past the due minute", 5, "10:00:10", "10:01:30", -1, "10:30:00", "10:35");
    row("back by N keeps the time", 5, "10:00:10", "10:04:30", 0, "9:59:00", "10:05");
    row("back by less than N keeps the time", 60, "10:00:10", "10:20:00", 0, "9:50:00", "11:00");
    // The autumn change: 1:59:59 is followed by 1:00:00 (New York 2026-11-01, Moscow 2014-10-26).
    row("autumn change, N = 1", 1, "1:59:10", "1:59:59", 0, "1:00:00", "1:01");
    row("autumn change, N = 2", 2, "1:58:10", "1:59:59", 0, "1:00:00", "1:02");
}

void TestSchedule::intervalAfterTheClockIsSetBack() {
    QFETCH(int, n);
    QFETCH(QString, ticked);
    QFETCH(QString, lastTick);
    QFETCH(int, backDay);
    QFETCH(QString, back);
    QFETCH(QString, shown);
    const long long day0 = clock_->day();
    window_->SpinEdit1->setValue(n);
    window_->CheckBox1->setChecked(false);
    tickOnDayAt(day0, ticked);
    window_->CheckBox1->setChecked(true);
    tickOnDayAt(day0, lastTick);
    tickOnDayAt(day0 + backDay, back);
    QCOMPARE(window_->Edit3->text(), shown);
    QCOMPARE(heard(), QString());
    tickEveryMinuteUntil(shown);
    QCOMPARE(heard(), phraseAt(shown));
}

// A due time missed and resumed; the clock then set back to before it: the interval goes on on
// its cadence from the time it waited for, and a time said before may be said again.
void TestSchedule::missedIntervalMinuteComesAgainAfterTheClockIsSetBack() {
    clock_->set(10, 5, 0);
    window_->CheckBox1->setChecked(true);
    tickAt(10, 5, 1);
    tickAt(10, 30, 0); // slept past 10:06
    QCOMPARE(window_->Edit3->text(), QStringLiteral("10:31"));
    QCOMPARE(heard(), QString());
    tickAt(10, 31, 0);
    QCOMPARE(heard(), phraseAt(QStringLiteral("10:31")));
    tickAt(10, 31, 30);
    tickAt(10, 6, 0); // set back
    QCOMPARE(window_->Edit3->text(), QStringLiteral("10:07"));
    tickEveryMinuteUntil(QStringLiteral("10:07"));
    QCOMPARE(heard(),
             phraseAt(QStringLiteral("10:31")) + QLatin1Char(' ') + phraseAt(QStringLiteral("10:07")));
}

// The reminder keeps its own rule: a minute no tick saw is not rung late.
void TestSchedule::reminderSkippedBySleepIsNotRungLate() {
    window_->SpinEdit2->setValue(10);
    window_->SpinEdit3->setValue(5);
    window_->CheckBox3->setChecked(true);
    tickAt(10, 4, 50);
    tickAt(10, 6, 55);
    tickEveryMinuteUntil(QStringLiteral("10:59"));
    QCOMPARE(heard(), QString());
    tickEveryMinuteUntil(QStringLiteral("11:00"));
    QCOMPARE(heard(), QStringLiteral("11 chas2 0 min1"));
}

void TestSchedule::clockSetBackEvaluatesAgain() {
    window_->SpinEdit2->setValue(10);
    window_->SpinEdit3->setValue(5);
    tickAt(10, 4, 59);
    tickAt(10, 5, 0);
    QCOMPARE(heard(), QStringLiteral("ring 10 chas2 5 min1"));
    tickAt(10, 4, 0);
    tickAt(10, 5, 0);
    QCOMPARE(heard(), QStringLiteral("ring 10 chas2 5 min1 ring 10 chas2 5 min1"));
}

// The clock stepped back across the hour just after the hour was said: by less than a minute (an
// NTP step) the minutes shown again were evaluated already, and the hour is said once; by a minute
// or more they recur and are evaluated again.
void TestSchedule::stepBackAcrossTheHour_data() {
    QTest::addColumn<int>("back"); // seconds
    QTest::addColumn<int>("gate"); // LastMinute after the first tick after the step
    QTest::addColumn<int>("said"); // times the hour is said
    QTest::newRow("8 s") << 8 << 0 << 1;
    QTest::newRow("59 s") << 59 << 0 << 1;
    QTest::newRow("a minute") << 60 << 59 << 2;
    QTest::newRow("an hour: the same minute number") << 3600 << 0 << 2;
}

void TestSchedule::stepBackAcrossTheHour() {
    QFETCH(int, back);
    QFETCH(int, gate);
    QFETCH(int, said);
    // A tick each second as time passes, as the timer gives them.
    const auto tickFor = [this](int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock_->advance(1);
            form_->Timer1Timer(form_->Timer1);
        }
    };
    window_->CheckBox3->setChecked(true);
    tickAt(10, 59, 50);
    tickFor(13);
    QCOMPARE(heard(), phraseAt(QStringLiteral("11:00")));
    clock_->step(-back);
    form_->Timer1Timer(form_->Timer1);
    QCOMPARE(LastMinute, gate);
    tickFor(back + 7);
    QStringList phrases;
    for (int i = 0; i < said; ++i)
        phrases << phraseAt(QStringLiteral("11:00"));
    QCOMPARE(heard(), phrases.join(QLatin1Char(' ')));
}

void TestSchedule::sameMinuteHoursApartIsNotEvaluated() {
    window_->SpinEdit2->setValue(11);
    window_->SpinEdit3->setValue(5);
    tickAt(10, 5, 0);
    tickAt(11, 5, 0); // slept from 10:05 to 11:05
    QCOMPARE(heard(), QString());
    QCOMPARE(LastMinute, 5);
}

void TestSchedule::timeAfterRingIsReadAfterTheRing() {
    window_->SpinEdit2->setValue(10);
    window_->SpinEdit3->setValue(5);
    tickAt(10, 4, 0);
    sound_->whilePlaying = [this](const std::string& path) {
        if (path == "WAV/ring.wav")
            clock_->advance(60);
    };
    tickAt(10, 5, 59);
    QCOMPARE(heard(), QStringLiteral("ring 10 chas2 6 min1"));
}

void TestSchedule::intervalKeepsExactSpacing() {
    clock_->set(8, 0, 0);
    window_->SpinEdit1->setValue(7);
    tickAt(8, 0, 1);
    for (int minute = 1; minute <= 30; ++minute)
        tickAt(8, minute, 0);
    QCOMPARE(heard(), QStringLiteral("8 chas2 7 min1 8 chas2 14 min1 8 chas2 20 01 min3 8 chas2 20 8 min1"));
    QCOMPARE(window_->Edit3->text(), QStringLiteral("8:35"));
}

QTEST_MAIN(TestSchedule)
#include "test_schedule.moc"
