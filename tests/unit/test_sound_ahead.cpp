// SPDX-License-Identifier: MIT
// Readying the sound in the second before an announced minute: the decision, and the tick that
// makes it with the real window's controls.

#include "fixtures.h"
#include "schedule/ClockTick.h"
#include "schedule/SoundAhead.h"

#include <QTest>

namespace {

// Keeps the preparations a tick asks for; plays nothing.
class PreparingSound final : public platform::SoundOutput {
public:
    // The object is the program's sound sink for as long as it lives, and the destructor leaves
    // none behind. It therefore has to outlive whatever may still ask for sound.
    PreparingSound() { platform::setSoundOutput(this); }
    ~PreparingSound() override { platform::setSoundOutput(nullptr); }
    void playFile(const std::string& path) override { played.push_back(path); }
    void prepare(const std::string& path) override { prepared.push_back(path); }

    std::vector<std::string> prepared;
    std::vector<std::string> played;
};

} // namespace

// The decision is tested twice: announcementDue() as a plain function of settings and a time, then
// through Timer1Timer() on a real TForm1, where the tick must first work out the coming minute and
// then name the clip its phrase opens with.
class TestSoundAhead : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void announcementDue_data() {
        QTest::addColumn<bool>("hourly");
        QTest::addColumn<bool>("interval");
        QTest::addColumn<QString>("intervalText");
        QTest::addColumn<bool>("reminder");
        QTest::addColumn<int>("reminderHour");
        QTest::addColumn<int>("reminderMinute");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("due");
        // The interval text and the reminder both name 10:00, the very time asked about, so the
        // answer false comes from the three switches alone.
        QTest::newRow("nothing on") << false << false << "10:00" << false << 10 << 0 << 10 << 0 << false;
        QTest::newRow("hourly, minute 0") << true << false << "" << false << 0 << 0 << 10 << 0 << true;
        QTest::newRow("hourly, midnight") << true << false << "" << false << 0 << 0 << 0 << 0 << true;
        QTest::newRow("hourly, minute 1") << true << false << "" << false << 0 << 0 << 10 << 1 << false;
        QTest::newRow("interval at its text") << false << true << "9:05" << false << 0 << 0 << 9 << 5 << true;
        QTest::newRow("interval, another minute")
            << false << true << "9:05" << false << 0 << 0 << 9 << 6 << false;
        // Compared as text, as the tick does: "09:05" is never the clock text of 9:05.
        QTest::newRow("interval, text with a zero")
            << false << true << "09:05" << false << 0 << 0 << 9 << 5 << false;
        QTest::newRow("interval unticked") << false << false << "9:05" << false << 0 << 0 << 9 << 5 << false;
        QTest::newRow("interval at midnight") << false << true << "0:00" << false << 0 << 0 << 0 << 0 << true;
        QTest::newRow("reminder at its time") << false << false << "" << true << 7 << 30 << 7 << 30 << true;
        // Hour and minute must both agree: 8:30 shares the minute with 7:30 and is still not due.
        QTest::newRow("reminder, other hour") << false << false << "" << true << 7 << 30 << 8 << 30 << false;
        QTest::newRow("reminder unticked") << false << false << "" << false << 7 << 30 << 7 << 30 << false;
    }

    void announcementDue() {
        QFETCH(bool, hourly);
        QFETCH(bool, interval);
        QFETCH(QString, intervalText);
        QFETCH(bool, reminder);
        QFETCH(int, reminderHour);
        QFETCH(int, reminderMinute);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(bool, due);
        // The settings are filled by position. The last two are both int, so exchanging them in
        // the type would still compile here and swap hour and minute.
        const schedule::TriggerSettings settings{hourly,   interval,     intervalText.toStdString(),
                                                 reminder, reminderHour, reminderMinute};
        QCOMPARE(schedule::announcementDue(settings, {hour, minute}), due);
    }

    void tickPrepares_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("prepared"); // the file made ready for, "" for none
        // The coming minute carries into the hour: 9:59:59 looks ahead to 10:00, which is due
        // hourly and opens with clip 10.
        QTest::newRow("hourly, 9:59:59") << "hourly" << 9 << 59 << 59 << "WAV/10.wav";
        // One second too early: the coming minute is due, but the sound is readied at second 59.
        QTest::newRow("hourly, 9:59:58") << "hourly" << 9 << 59 << 58 << "";
        // The right second before the wrong minute: 9:59 comes next, and the hourly announcement
        // wants minute 0.
        QTest::newRow("hourly, 9:58:59") << "hourly" << 9 << 58 << 59 << "";
        // The carry wraps at midnight: after 23:59 comes 0:00, not 24:00, so clip 0 is readied.
        QTest::newRow("hourly, 23:59:59") << "hourly" << 23 << 59 << 59 << "WAV/0.wav";
        QTest::newRow("hourly, 21:59:59: 22 opens with its tens")
            << "hourly" << 21 << 59 << 59 << "WAV/20.wav";
        QTest::newRow("nothing on, 9:59:59") << "none" << 9 << 59 << 59 << "";
        QTest::newRow("interval due 0:00, 23:59:59") << "interval" << 23 << 59 << 59 << "WAV/0.wav";
        QTest::newRow("interval due 0:00, 23:58:59") << "interval" << 23 << 58 << 59 << "";
        // The ring opens the reminder, also where the hourly time is said with it.
        QTest::newRow("reminder 0:00, 23:59:59") << "reminder" << 23 << 59 << 59 << "WAV/ring.wav";
        QTest::newRow("reminder and hourly 0:00, 23:59:59")
            << "reminder+hourly" << 23 << 59 << 59 << "WAV/ring.wav";
        // The reminder's own minute is ending here. What comes next is 0:01, so nothing is readied
        // although the clock still shows 0:00.
        QTest::newRow("reminder 0:00, 0:00:59") << "reminder" << 0 << 0 << 59 << "";
    }

    // The tick in the last second of a minute readies the sound when that minute's successor
    // is to be announced, and says nothing itself.
    void tickPrepares() {
        QFETCH(QString, option);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        QFETCH(QString, prepared);
        MockClock clock;
        PreparingSound sound;
        // The form is declared last and so destroyed first, while the sound sink is still
        // registered.
        TForm1 form;
        if (option == "interval") {
            form.CheckBox1->setChecked(true);
            // The text is set after the box is ticked, so "0:00" is what the field holds when the
            // tick reads it.
            form.Edit3->setText("0:00");
        }
        // The option is searched for words, so "reminder+hourly" passes both this test and the
        // next and turns on both, while "none" passes neither.
        if (option.contains("hourly"))
            form.CheckBox3->setChecked(true);
        if (option.startsWith("reminder")) {
            form.SpinEdit2->setValue(0);
            form.SpinEdit3->setValue(0);
            form.CheckBox2->setChecked(true);
        }
        clock.set(hour, minute, second);
        // Otherwise the tick would take the current minute as a new one: in the row at 0:00:59 the
        // reminder set for 0:00 would ring.
        LastMinute = minute; // this minute has been evaluated already
        const std::string edit3 = form.Edit3->Text();
        // Whatever setting up the controls may have readied is dropped, so the comparison below
        // sees the tick's own request.
        sound.prepared.clear();
        form.Timer1Timer(form.Timer1);
        const std::vector<std::string> expected = prepared.isEmpty()
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{prepared.toStdString()};
        QCOMPARE(sound.prepared, expected);
        QVERIFY(sound.played.empty());
        // Looking ahead must not move the interval on. At 23:59:59 the field still has to read
        // "0:00", or the tick that evaluates 0:00 would find no match.
        QCOMPARE(form.Edit3->Text(), edit3);
    }
};

QTEST_MAIN(TestSoundAhead)
#include "test_sound_ahead.moc"
