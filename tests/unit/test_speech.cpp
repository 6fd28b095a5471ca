// SPDX-License-Identifier: MIT
// PlayClip and SayTime on the real window, with a recording sound sink and a settable clock.
#include "fixtures.h"
#include "speech/PlayClip.h"
#include "speech/SayTime.h"

#include <QPushButton>
#include <QTest>
#include <memory>

// PlayClip() and SayTime() are free functions that are handed neither window nor sink, so the
// fixture must be alive whenever they are called. What they did is read back from the recording
// sink.
class TestSpeech : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void clipPath_data();
    void clipPath();
    void say1DisabledExactlyWhileEachClipPlays();
    void sayTime_data();
    void sayTime();
    void timeIsReadOnceAtTheStartOfAPhrase();
    void say1ClickSaysTheTime();
    void say1ButtonPressSaysTheTime();

private:
    std::unique_ptr<WindowFixture> fixture_;
    // This and the three pointers below point into fixture_ and are valid from init() to
    // cleanup().
    MockClock* clock_ = nullptr;
    RecordingSound* sound_ = nullptr;
    TForm1* form_ = nullptr;
    app::qt::Form1Window* window_ = nullptr;
};

// Qt Test calls this before every test and every data row, so the recorded plays start empty each
// time and can be counted from zero.
void TestSpeech::init() {
    fixture_ = std::make_unique<WindowFixture>();
    clock_ = &fixture_->clock;
    sound_ = &fixture_->sound;
    form_ = &fixture_->form;
    window_ = &fixture_->window;
}

void TestSpeech::cleanup() {
    fixture_.reset();
}

void TestSpeech::clipPath_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("chas1") << "chas1"
                           << "WAV/chas1.wav";
    // The name is text, not a number: SayTime() uses "1" for an hour and "01" for a minute, as in
    // "1 chas1 01 min3".
    QTest::newRow("01 is not 1") << "01"
                                 << "WAV/01.wav";
    QTest::newRow("ring") << "ring"
                          << "WAV/ring.wav";
    QTest::newRow("name joined unchanged") << "a b"
                                           << "WAV/a b.wav";
}

void TestSpeech::clipPath() {
    QFETCH(QString, name);
    QFETCH(QString, path);
    PlayClip(name.toStdString());
    QCOMPARE(sound_->plays.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(sound_->plays.front().path), path);
    QVERIFY(window_->say1->isEnabled());
}

void TestSpeech::say1DisabledExactlyWhileEachClipPlays() {
    // Both numbers of 21:21 are spoken in two parts, which gives six clips: 20, 1, chas1, 20, 01,
    // min3.
    clock_->set(21, 21);
    SayTime();
    QCOMPARE(sound_->plays.size(), std::size_t{6});
    // The sink notes the button's state at each play, so a button enabled during just one of the
    // clips is noticed.
    for (const auto& play : sound_->plays)
        QVERIFY2(!play.say1Enabled, play.path.c_str());
    QVERIFY(window_->say1->isEnabled());
}

void TestSpeech::sayTime_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("clips");
    // Zero is spoken like any other number, for the hour and for the minute.
    QTest::newRow("0:00") << 0 << 0 << 0 << "0 chas2 0 min1";
    // The noun follows the number: 21 takes chas1 and min3, while in the last row 22 takes chas3
    // and 52 takes min2.
    QTest::newRow("21:21") << 21 << 21 << 30 << "20 1 chas1 20 01 min3";
    QTest::newRow("10:59:59 seconds never carry") << 10 << 59 << 59 << "10 chas2 50 9 min1";
    QTest::newRow("22:52") << 22 << 52 << 0 << "20 2 chas3 50 02 min2";
}

void TestSpeech::sayTime() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(QString, clips);
    clock_->set(hour, minute, second);
    SayTime();
    QCOMPARE(sound_->clips().join(QLatin1Char(' ')), clips);
}

// A phrase started at 10:59:58 says 10:59 to its end although 11:00 comes while it plays.
void TestSpeech::timeIsReadOnceAtTheStartOfAPhrase() {
    clock_->set(10, 59, 58);
    // Each clip moves the clock on, so 11:00 is reached early in the phrase. A second reading for
    // the minutes would find 0 in place of 59.
    sound_->whilePlaying = [this](const std::string&) { clock_->advance(1); };
    // Counted as a difference, since building the window may have read the clock too.
    const int readsBefore = clock_->reads;
    SayTime();
    QCOMPARE(clock_->reads - readsBefore, 1);
    QCOMPARE(sound_->clips().join(QLatin1Char(' ')), QStringLiteral("10 chas2 50 9 min1"));
}

void TestSpeech::say1ClickSaysTheTime() {
    clock_->set(1, 1);
    // The handler is called directly and without a sender; the way from the button to it is
    // covered by the next test.
    form_->say1Click(nullptr);
    QCOMPARE(sound_->clips().join(QLatin1Char(' ')), QStringLiteral("1 chas1 01 min3"));
}

void TestSpeech::say1ButtonPressSaysTheTime() {
    clock_->set(2, 2);
    window_->show();
    // The click is a real mouse event on the button, so the window has to be on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    QTest::mouseClick(window_->say1, Qt::LeftButton);
    QCOMPARE(sound_->clips().join(QLatin1Char(' ')), QStringLiteral("2 chas3 02 min2"));
    QVERIFY(window_->say1->isEnabled());
}

QTEST_MAIN(TestSpeech)
#include "test_speech.moc"
