// SPDX-License-Identifier: MIT
// The tray's tooltip for a hint: the first 63 characters of the UTF-8 text, never a broken one.
#include "platform/shared/TrayToolTip.h"

#include <QTest>

class TestTrayToolTip : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cut_data();
    void cut();
    void emptyWithoutShowHint();
};

void TestTrayToolTip::cut_data() {
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("toolTip");
    const QString sixtyThree(63, u'a');
    QTest::newRow("short") << QStringLiteral("10:00:07") << QStringLiteral("10:00:07");
    QTest::newRow("exactly 63") << sixtyThree << sixtyThree;
    // 64 characters in, 63 out: only the b is dropped.
    QTest::newRow("64 cut") << sixtyThree + u'b' << sixtyThree;
    const QString cyrillic = QString(62, u'ч');
    // 62 letters and two more make 64; the cut leaves 63 letters, which are 126 bytes, so the
    // limit counts characters, not bytes.
    QTest::newRow("two-byte letters count once") << cyrillic + QStringLiteral("ас") << cyrillic + u'а';
    const QString emoji = QStringLiteral("\U0001F570");
    // The emoji takes two QChars but counts as one character: 62 + 1 = 63 fits, and the x goes.
    QTest::newRow("four-byte character at the end kept whole")
        << QString(62, u'a') + emoji + u'x' << QString(62, u'a') + emoji;
    // Here the emoji would be the 64th character, so none of its four bytes may remain.
    QTest::newRow("four-byte character past the end left out whole") << sixtyThree + emoji << sixtyThree;
    QTest::newRow("empty") << QString() << QString();
}

void TestTrayToolTip::cut() {
    QFETCH(QString, hint);
    QFETCH(QString, toolTip);
    // A sequence cut in half would not survive the conversion back from UTF-8, so the comparison
    // catches it.
    QCOMPARE(QString::fromStdString(platform::trayToolTip(hint.toStdString())), toolTip);
}

void TestTrayToolTip::emptyWithoutShowHint() {
    QCOMPARE(platform::trayToolTip("Pelmar-Clock", false), std::string());
}

QTEST_APPLESS_MAIN(TestTrayToolTip)
#include "test_tray_tooltip.moc"
