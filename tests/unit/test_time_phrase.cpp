// SPDX-License-Identifier: MIT
// The clip table of a clock time: the edge cases and the agreement rule over the whole day.
#include "speech/ClipInventory.h"
#include "speech/TimePhrase.h"

#include <QTest>

using Clips = std::vector<std::string>;
Q_DECLARE_METATYPE(Clips)

namespace {
// Flattens a clip list to one space-separated string, so a failed QCOMPARE prints the whole
// phrase. An empty list gives an empty string.
QString joined(const Clips& clips) {
    QStringList parts;
    for (const auto& clip : clips)
        parts << QString::fromStdString(clip);
    return parts.join(QLatin1Char(' '));
}
} // namespace

class TestTimePhrase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void phrase_data();
    void phrase();
    void hoursTable_data();
    void hoursTable();
    void agreementOverTheWholeDay();
    void numeralsOverTheWholeHour();
    void outOfRangeIsSilent();
};

// Each expected string runs hour numeral, hour word, minute numeral, minute word. The hour takes
// "1" and "2" where the minute takes "01" and "02", so 21:21 is "20 1 chas1 20 01 min3".
void TestTimePhrase::phrase_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("clips");
    QTest::newRow("0:00") << 0 << 0 << "0 chas2 0 min1";
    QTest::newRow("0:05") << 0 << 5 << "0 chas2 5 min1";
    QTest::newRow("1:01") << 1 << 1 << "1 chas1 01 min3";
    QTest::newRow("2:02") << 2 << 2 << "2 chas3 02 min2";
    QTest::newRow("4:44") << 4 << 44 << "4 chas3 40 4 min2";
    QTest::newRow("11:11") << 11 << 11 << "11 chas2 11 min1";
    QTest::newRow("12:12") << 12 << 12 << "12 chas2 12 min1";
    QTest::newRow("13:13") << 13 << 13 << "13 chas2 13 min1";
    QTest::newRow("14:14") << 14 << 14 << "14 chas2 14 min1";
    QTest::newRow("20:30") << 20 << 30 << "20 chas2 30 min1";
    QTest::newRow("21:21") << 21 << 21 << "20 1 chas1 20 01 min3";
    QTest::newRow("22:52") << 22 << 52 << "20 2 chas3 50 02 min2";
    QTest::newRow("23:59") << 23 << 59 << "20 3 chas3 50 9 min1";
    QTest::newRow("10:59") << 10 << 59 << "10 chas2 50 9 min1";
    QTest::newRow("3:20") << 3 << 20 << "3 chas3 20 min1";
    QTest::newRow("5:31") << 5 << 31 << "5 chas2 30 01 min3";
}

void TestTimePhrase::phrase() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, clips);
    QCOMPARE(joined(speech::timePhrase(hour, minute)), clips);
}

void TestTimePhrase::hoursTable_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("clips");
    // Indexed by the hour itself, so the entries must stay in order from 0 to 23.
    const char* table[24] = {"0 chas2",  "1 chas1",  "2 chas3",  "3 chas3",    "4 chas3",    "5 chas2",
                             "6 chas2",  "7 chas2",  "8 chas2",  "9 chas2",    "10 chas2",   "11 chas2",
                             "12 chas2", "13 chas2", "14 chas2", "15 chas2",   "16 chas2",   "17 chas2",
                             "18 chas2", "19 chas2", "20 chas2", "20 1 chas1", "20 2 chas3", "20 3 chas3"};
    for (int hour = 0; hour < 24; ++hour)
        QTest::addRow("%d", hour) << hour << QString::fromLatin1(table[hour]);
}

void TestTimePhrase::hoursTable() {
    QFETCH(int, hour);
    QFETCH(QString, clips);
    // Builds the hour half from its two parts, numeral first, without going through timePhrase().
    Clips expected = speech::hourNumeral(hour);
    expected.push_back(speech::hourWord(hour));
    QCOMPARE(joined(expected), clips);
}

// The rule on the last two digits, checked independently of the table for every minute of the day.
void TestTimePhrase::agreementOverTheWholeDay() {
    // A set drops duplicates, so the size check below also fails if a name is listed twice.
    QSet<QString> inventory;
    // A string_view need not be null-terminated, hence the explicit length.
    for (const std::string_view name : speech::kClipNames)
        inventory.insert(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    QCOMPARE(inventory.size(), 33);
    // remove() is true only if the name was there. With it gone, a phrase containing "ring" fails
    // the lookup below.
    QVERIFY(inventory.remove(QStringLiteral("ring")));
    for (int hour = 0; hour < 24; ++hour) {
        for (int minute = 0; minute < 60; ++minute) {
            const Clips clips = speech::timePhrase(hour, minute);
            // One or two numeral clips per half plus two words gives 4 to 6. A failure leaves the
            // test here, before back() could meet an empty list.
            QVERIFY2(clips.size() >= 4 && clips.size() <= 6, qPrintable(joined(clips)));
            for (const auto& clip : clips)
                QVERIFY2(inventory.contains(QString::fromStdString(clip)), clip.c_str());
            // The teens must be tested first: 11 ends in 1 and 12 in 2, yet both take the "many"
            // form. For 11, 11 % 100 / 10 is 1; for 21 it is 2, so the last digit decides and
            // gives "one". Zero falls through to "many".
            const auto form = [](int n, const char* one, const char* few, const char* many) {
                if (n % 100 / 10 == 1)
                    return many;
                if (n % 10 == 1)
                    return one;
                if (n % 10 >= 2 && n % 10 <= 4)
                    return few;
                return many;
            };
            // The hour word follows the numeral, whose length varies: index 1 for 9, index 2 for
            // 21.
            const auto hourWordAt = clips.begin() + static_cast<long>(speech::hourNumeral(hour).size());
            QCOMPARE(*hourWordAt, std::string(form(hour, "chas1", "chas3", "chas2")));
            QCOMPARE(clips.back(), std::string(form(minute, "min3", "min2", "min1")));
        }
    }
}

// Spoken numerals add back up to the number: tens clip plus units clip, feminine 1 and 2.
void TestTimePhrase::numeralsOverTheWholeHour() {
    for (int minute = 0; minute < 60; ++minute) {
        int total = 0;
        const Clips clips = speech::minuteNumeral(minute);
        QVERIFY(clips.size() == 1 || clips.size() == 2);
        for (const auto& clip : clips) {
            QVERIFY2(clip != "1" && clip != "2", "minutes use the feminine forms");
            // stoi() reads base 10, so "01" counts as 1: 31 is "30" plus "01".
            total += std::stoi(clip);
        }
        QCOMPARE(total, minute);
        // The sum alone would accept the clips in either order; this requires the tens first, as
        // in "40 4" for 44.
        if (clips.size() == 2)
            QCOMPARE(std::stoi(clips.front()) % 10, 0);
    }
}

// Each half is dropped on its own when out of range, numeral and word together, and the valid half
// is still spoken.
void TestTimePhrase::outOfRangeIsSilent() {
    QCOMPARE(joined(speech::timePhrase(24, 5)), QStringLiteral("5 min1"));
    QCOMPARE(joined(speech::timePhrase(7, 60)), QStringLiteral("7 chas2"));
    QCOMPARE(joined(speech::timePhrase(-1, -1)), QString());
}

QTEST_APPLESS_MAIN(TestTimePhrase)
#include "test_time_phrase.moc"
