// SPDX-License-Identifier: MIT
// The system clock follows the time zone: half-hour offsets and daylight-saving changes.
#include "platform/qt/time/LocalClock.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <memory>

class TestClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void localTime_data();
    void localTime();
    void localDay_data();
    void localDay();
    void zoneChangeIsSeenByTheNextReading_data();
    void zoneChangeIsSeenByTheNextReading();
    void timeTextInTheCLocale();
    void toUtf8_data();
    void toUtf8();
    void timeTextInTheLocalesEncoding_data();
    void timeTextInTheLocalesEncoding();
    void newSecondIsSeenRightAfterTheBoundary();
};

// The zone is set through Qt, never with setenv(): Qt Test's watchdog thread reads the
// environment while a test function runs, and only Qt's own calls hold the lock it reads under.
void TestClock::cleanup() {
    qunsetenv("TZ");
    tzset();
}

void TestClock::localTime_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("utc");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    // 2026-12-20 04:30:00 UTC
    QTest::newRow("Kolkata full hour") << QByteArray("Asia/Kolkata") << qint64(1797741000) << 10 << 0 << 0;
    QTest::newRow("UTC same instant") << QByteArray("UTC") << qint64(1797741000) << 4 << 30 << 0;
    // Spring forward 2026-03-29: 01:59:59 CET is followed by 03:00:00 CEST.
    QTest::newRow("Berlin before spring")
        << QByteArray("Europe/Berlin") << qint64(1774745999) << 1 << 59 << 59;
    QTest::newRow("Berlin after spring") << QByteArray("Europe/Berlin") << qint64(1774746000) << 3 << 0 << 0;
    // Fall back 2026-10-25: 02:59:59 CEST is followed by 02:00:00 CET.
    QTest::newRow("Berlin before fall") << QByteArray("Europe/Berlin") << qint64(1792889999) << 2 << 59 << 59;
    QTest::newRow("Berlin after fall") << QByteArray("Europe/Berlin") << qint64(1792890000) << 2 << 0 << 0;
}

void TestClock::localTime() {
    QFETCH(QByteArray, zone);
    QFETCH(qint64, utc);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    qputenv("TZ", zone);
    tzset();
    const platform::LocalTime t = platform::qt::localTimeAt(utc);
    QCOMPARE(t.hour, hour);
    QCOMPARE(t.minute, minute);
    QCOMPARE(t.second, second);
}

// The day is the local date's: it turns at local midnight, not at UTC's.
void TestClock::localDay_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("utc");
    QTest::addColumn<qint64>("day");
    // 2026-12-20 04:30:00 UTC; 2026-12-20 is day 20807.
    QTest::newRow("UTC") << QByteArray("UTC") << qint64(1797741000) << qint64(20807);
    QTest::newRow("Honolulu still the 19th")
        << QByteArray("Pacific/Honolulu") << qint64(1797741000) << qint64(20806);
    // 2026-12-20 12:00:00 UTC
    QTest::newRow("Kiritimati already the 21st")
        << QByteArray("Pacific/Kiritimati") << qint64(1797768000) << qint64(20808);
    QTest::newRow("last second of 2026") << QByteArray("UTC") << qint64(1798761599) << qint64(20818);
    QTest::newRow("first second of 2027") << QByteArray("UTC") << qint64(1798761600) << qint64(20819);
}

void TestClock::localDay() {
    QFETCH(QByteArray, zone);
    QFETCH(qint64, utc);
    QFETCH(qint64, day);
    qputenv("TZ", zone);
    tzset();
    QCOMPARE(platform::qt::localTimeAt(utc).day, day);
}

// The zone changed while the clock runs (here through TZ; on the system through /etc/localtime):
// the next reading, and the next time text, is in the new zone without anyone calling tzset().
void TestClock::zoneChangeIsSeenByTheNextReading_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("offsetMinutes"); // of `after`, which keeps no daylight-saving time
    QTest::newRow("Tokyo to Kolkata") << QByteArray("Asia/Tokyo") << QByteArray("Asia/Kolkata") << 330;
    QTest::newRow("UTC to Tokyo") << QByteArray("UTC") << QByteArray("Asia/Tokyo") << 540;
    QTest::newRow("Kolkata to UTC") << QByteArray("Asia/Kolkata") << QByteArray("UTC") << 0;
}

void TestClock::zoneChangeIsSeenByTheNextReading() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(int, offsetMinutes);
    qputenv("TZ", before);
    tzset();
    platform::clock().now();
    platform::clock().timeText();
    qputenv("TZ", after);
    // The reading and the instant are taken within one minute of each other, or taken again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t utc = std::time(nullptr);
        const platform::LocalTime seen = platform::clock().now();
        const QString text = QString::fromStdString(platform::clock().timeText());
        const long long local = (static_cast<long long>(utc) / 60 + offsetMinutes) % (24 * 60);
        if (std::time(nullptr) / 60 != utc / 60)
            continue;
        QCOMPARE(seen.hour * 60 + seen.minute, static_cast<int>(local));
        QCOMPARE(text.left(5), QStringLiteral("%1:%2")
                                   .arg(local / 60, 2, 10, QLatin1Char('0'))
                                   .arg(local % 60, 2, 10, QLatin1Char('0')));
        return;
    }
    QFAIL("the minute turned during every reading");
}

void TestClock::timeTextInTheCLocale() {
    // The text and the hour are two readings: only a pair taken within one hour can be compared.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const platform::LocalTime before = platform::clock().now();
        const QString text = QString::fromStdString(platform::clock().timeText());
        const platform::LocalTime after = platform::clock().now();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(text).hasMatch(),
                 qPrintable(text));
        if (before.hour != after.hour)
            continue;
        QCOMPARE(text.left(2).toInt(), before.hour);
        return;
    }
    QFAIL("the hour turned during every reading");
}

void TestClock::toUtf8_data() {
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("utf8");
    QTest::newRow("EUC-JP") << QByteArray("EUC-JP")
                            << QByteArray("23\xbb\xfe"
                                          "59\xca\xac"
                                          "06\xc9\xc3")
                            << QStringLiteral("23時59分06秒");
    QTest::newRow("EUC-KR") << QByteArray("EUC-KR") << QByteArray("23\xbd\xc3 59\xba\xd0 06\xc3\xca")
                            << QStringLiteral("23시 59분 06초");
    QTest::newRow("KOI8-R") << QByteArray("KOI8-R") << QByteArray("\xf7\xd2\xc5\xcd\xd1 23:59")
                            << QStringLiteral("Время 23:59");
    QTest::newRow("UTF-8 stays") << QByteArray("UTF-8") << QByteArray("23\xe6\x99\x82")
                                 << QStringLiteral("23時");
    QTest::newRow("a byte of no character") << QByteArray("UTF-8")
                                            << QByteArray("23\xff"
                                                          "59")
                                            << QStringLiteral("23\uFFFD59");
    QTest::newRow("a character cut off")
        << QByteArray("EUC-JP") << QByteArray("59\xca") << QStringLiteral("59\uFFFD");
    QTest::newRow("an encoding unknown") << QByteArray("NO-SUCH-CODESET")
                                         << QByteArray("23\xbb\xfe"
                                                       "59")
                                         << QStringLiteral("23\uFFFD\uFFFD59");
}

void TestClock::toUtf8() {
    QFETCH(QByteArray, codeset);
    QFETCH(QByteArray, text);
    QFETCH(QString, utf8);
    const std::string converted =
        platform::qt::toUtf8(std::string_view(text.constData(), text.size()), codeset.constData());
    QCOMPARE(QString::fromStdString(converted), utf8);
}

// The caption, the Say hint and the tray tooltip show the time text; in a locale whose encoding
// is not UTF-8 it is converted from that encoding. The locales are made for the test, into a
// folder of its own. LC_CTYPE is UTF-8 while LC_TIME is not, as Qt from 6.5 on leaves them.
void TestClock::timeTextInTheLocalesEncoding_data() {
    QTest::addColumn<QByteArray>("source"); // the locale's source, and its charmap
    QTest::addColumn<QByteArray>("charmap");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("text"); // 2026-12-20 23:59:06 UTC
    QTest::newRow("ja_JP.eucJP") << QByteArray("ja_JP") << QByteArray("EUC-JP") << QByteArray("ja_JP.eucJP")
                                 << QStringLiteral("23時59分06秒");
    QTest::newRow("ko_KR.eucKR") << QByteArray("ko_KR") << QByteArray("EUC-KR") << QByteArray("ko_KR.eucKR")
                                 << QStringLiteral("23시 59분 06초");
    QTest::newRow("zh_CN.GB2312") << QByteArray("zh_CN") << QByteArray("GB2312") << QByteArray("zh_CN.GB2312")
                                  << QStringLiteral("23时59分06秒");
    QTest::newRow("el_GR.ISO-8859-7") << QByteArray("el_GR") << QByteArray("ISO-8859-7")
                                      << QByteArray("el_GR.ISO-8859-7") << QStringLiteral("11:59:06 μμ");
    QTest::newRow("ru_RU.KOI8-R") << QByteArray("ru_RU") << QByteArray("KOI8-R") << QByteArray("ru_RU.KOI8-R")
                                  << QStringLiteral("23:59:06");
}

void TestClock::timeTextInTheLocalesEncoding() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, charmap);
    QFETCH(QByteArray, name);
    QFETCH(QString, text);
    QTemporaryDir locales;
    QVERIFY(locales.isValid());
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QString::fromLatin1(source), QStringLiteral("-f"),
                     QString::fromLatin1(charmap), QDir(locales.path()).filePath(QString::fromLatin1(name))});
    QVERIFY2(localedef.waitForFinished(60000), "localedef (package locales) did not run");
    QVERIFY2(localedef.exitStatus() == QProcess::NormalExit && localedef.exitCode() == 0,
             localedef.readAllStandardError().constData());
    qputenv("LOCPATH", locales.path().toLocal8Bit());
    qputenv("TZ", "UTC");
    tzset();
    const std::unique_ptr<void, void (*)(void*)> restore(nullptr, [](void*) {
        std::setlocale(LC_ALL, "C");
        qunsetenv("LOCPATH");
    });
    QVERIFY2(std::setlocale(LC_TIME, name.constData()), name.constData());
    QVERIFY(std::setlocale(LC_CTYPE, "C.UTF-8"));
    QCOMPARE(QString::fromStdString(platform::qt::timeTextAt(1797811146)), text);
}

// The once-a-second tick lands a couple of ms after the boundary: the clock must show the new
// second by then (a coarse clock lags by up to a few ms and shows the old one).
void TestClock::newSecondIsSeenRightAfterTheBoundary() {
    for (int round = 0; round < 6; ++round) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const std::time_t previous = now.tv_sec;
        do
            clock_gettime(CLOCK_REALTIME, &now);
        while (now.tv_sec == previous);
        const platform::LocalTime seen = platform::clock().now();
        const platform::LocalTime expected = platform::qt::localTimeAt(now.tv_sec);
        QCOMPARE(seen.second, expected.second);
        QCOMPARE(seen.minute, expected.minute);
        if (round % 2 == 1) {
            // The time text follows the same clock.
            const QString text = QString::fromStdString(platform::clock().timeText());
            QCOMPARE(text.right(2).toInt(), expected.second);
        }
    }
}

QTEST_APPLESS_MAIN(TestClock)
#include "test_clock.moc"
