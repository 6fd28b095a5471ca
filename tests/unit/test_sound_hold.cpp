// SPDX-License-Identifier: MIT
// What waits while the clock speaks: calls held during a sound run afterwards on the event loop,
// once each, in the order they came.
#include "platform/qt/sound/SoundHold.h"

#include <QCoreApplication>
#include <QTest>

using platform::qt::afterSound;
using platform::qt::setPhraseOpen;
using platform::qt::SoundCall;
using platform::qt::soundPlaying;

class TestSoundHold : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsAtOnceWhileSilent();
    void heldDuringACallRunAfterItInOrder();
    void heldForTheWholePhrase();
    void heldAgainWhenAPhraseBeginsFirst();
};

void TestSoundHold::runsAtOnceWhileSilent() {
    QVERIFY(!soundPlaying());
    QStringList ran;
    afterSound([&] { ran << "now"; });
    QCOMPARE(ran, QStringList{"now"});
}

void TestSoundHold::heldDuringACallRunAfterItInOrder() {
    QStringList ran;
    {
        const SoundCall call;
        QVERIFY(soundPlaying());
        afterSound([&] { ran << "tick"; });
        afterSound([&] { ran << "click"; });
        // The event loop serves the window meanwhile: nothing held runs there.
        QCoreApplication::processEvents();
        QCOMPARE(ran, QStringList{});
    }
    QVERIFY(!soundPlaying());
    // Not inside the call's end: on the event loop, behind what was queued there already.
    QCOMPARE(ran, QStringList{});
    QTRY_COMPARE(ran, (QStringList{"tick", "click"}));
}

void TestSoundHold::heldForTheWholePhrase() {
    QStringList ran;
    setPhraseOpen(true);
    { const SoundCall first; }
    afterSound([&] { ran << "between clips"; });
    { const SoundCall second; }
    QCoreApplication::processEvents();
    QCOMPARE(ran, QStringList{});
    setPhraseOpen(false);
    QTRY_COMPARE(ran, QStringList{"between clips"});
}

void TestSoundHold::heldAgainWhenAPhraseBeginsFirst() {
    QStringList ran;
    {
        const SoundCall call;
        afterSound([&] { ran << "held"; });
    }
    // Released to the event loop, but the next phrase begins before the loop runs it.
    setPhraseOpen(true);
    QCoreApplication::processEvents();
    QCOMPARE(ran, QStringList{});
    setPhraseOpen(false);
    QTRY_COMPARE(ran, QStringList{"held"});
}

QTEST_GUILESS_MAIN(TestSoundHold)
#include "test_sound_hold.moc"
