// SPDX-License-Identifier: MIT
// What a later start hands the running clock with its request to show the window: the
// launcher's tokens from its environment, and what the clock lets through of them.
#include "platform/qt/app/SingleInstance.h"

#include <QSignalSpy>
#include <QTest>

using platform::qt::SingleInstance;

// The hand-over is tested as two halves: platformDataFromEnvironment() builds the map that is
// sent, and ShowApp() reduces a received map to the two strings that showRequested carries. Both
// halves use the keys "activation-token" and "desktop-startup-id", so a changed key has to change
// in both tables.
class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void platformDataFromEnvironment_data();
    void platformDataFromEnvironment();
    void tokensLetThrough_data();
    void tokensLetThrough();
    void requestWithoutData();
};

void TestSingleInstance::platformDataFromEnvironment_data() {
    QTest::addColumn<QByteArray>("activation");
    QTest::addColumn<QByteArray>("startup");
    QTest::addColumn<QVariantMap>("expected");
    QTest::newRow("neither") << QByteArray() << QByteArray() << QVariantMap();
    // A variable without a value gets no key at all: the expected map holds one entry, not a
    // second one with an empty string.
    QTest::newRow("Wayland") << QByteArray("3a5f9e21") << QByteArray()
                             << QVariantMap{{QStringLiteral("activation-token"), QStringLiteral("3a5f9e21")}};
    QTest::newRow("X11") << QByteArray() << QByteArray("menu-1234-host-pelmar-clock-0_TIME5678")
                         << QVariantMap{{QStringLiteral("desktop-startup-id"),
                                         QStringLiteral("menu-1234-host-pelmar-clock-0_TIME5678")}};
    // Neither variable replaces the other; with both set, both keys are passed on, even when their
    // values are equal.
    QTest::newRow("both") << QByteArray("a1") << QByteArray("a1")
                          << QVariantMap{{QStringLiteral("activation-token"), QStringLiteral("a1")},
                                         {QStringLiteral("desktop-startup-id"), QStringLiteral("a1")}};
}

void TestSingleInstance::platformDataFromEnvironment() {
    QFETCH(QByteArray, activation);
    QFETCH(QByteArray, startup);
    QFETCH(QVariantMap, expected);
    // An empty value counts as unset, as launchers leave it.
    qputenv("XDG_ACTIVATION_TOKEN", activation);
    // Both variables are written in every row, so a token inherited from the desktop that started
    // the test cannot turn up in the map.
    qputenv("DESKTOP_STARTUP_ID", startup);
    QCOMPARE(SingleInstance::platformDataFromEnvironment(), expected);
    qunsetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("DESKTOP_STARTUP_ID");
}

void TestSingleInstance::tokensLetThrough_data() {
    QTest::addColumn<QVariantMap>("platformData");
    QTest::addColumn<QString>("activation");
    QTest::addColumn<QString>("startup");
    const QString a = QStringLiteral("activation-token");
    const QString d = QStringLiteral("desktop-startup-id");
    QTest::newRow("both") << QVariantMap{{a, QStringLiteral("tok")}, {d, QStringLiteral("id_TIME1")}}
                          << QStringLiteral("tok") << QStringLiteral("id_TIME1");
    QTest::newRow("none") << QVariantMap() << QString() << QString();
    // QVariant would turn 42 into "42" and a list of one string into that string, so the empty
    // results show that the type is checked before the value is read.
    QTest::newRow("not a string") << QVariantMap{{a, 42}, {d, QStringList{QStringLiteral("x")}}} << QString()
                                  << QString();
    // The limit is 1024 characters, and a longer token is dropped whole, not cut. Each key is
    // judged by itself: the refused 1025 characters do not take the 1024 beside them along.
    QTest::newRow("too long") << QVariantMap{{a, QString(1025, QLatin1Char('x'))},
                                             {d, QString(1024, QLatin1Char('y'))}}
                              << QString() << QString(1024, QLatin1Char('y'));
    // QStringLiteral takes its length from the array, so "a\0b" arrives as three characters and
    // the zero in the middle is there to be found.
    QTest::newRow("control characters")
        << QVariantMap{{a, QStringLiteral("to\nken")}, {d, QStringLiteral("a\0b")}} << QString() << QString();
    QTest::newRow("spaces and non-ASCII")
        << QVariantMap{{a, QStringLiteral("to ken")}, {d, QStringLiteral("ид")}} << QString() << QString();
    // The key is matched exactly: with an underscore in place of the hyphen it is a different key.
    QTest::newRow("other keys ignored")
        << QVariantMap{{QStringLiteral("activation_token"), QStringLiteral("x")}} << QString() << QString();
}

void TestSingleInstance::tokensLetThrough() {
    QFETCH(QVariantMap, platformData);
    QFETCH(QString, activation);
    QFETCH(QString, startup);
    SingleInstance instance;
    QSignalSpy shown(&instance, &SingleInstance::showRequested);
    instance.ShowApp(platformData);
    // A refused token does not cost the request: the signal comes once in every row, with an empty
    // string in that token's place.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), activation);
    QCOMPARE(shown.at(0).at(1).toString(), startup);
}

void TestSingleInstance::requestWithoutData() {
    SingleInstance instance;
    QSignalSpy shown(&instance, &SingleInstance::showRequested);
    // A caller that passes no map is served like one that passes an empty map.
    instance.ShowApp();
    QCOMPARE(shown.count(), 1);
    QVERIFY(shown.at(0).at(0).toString().isEmpty());
    QVERIFY(shown.at(0).at(1).toString().isEmpty());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
