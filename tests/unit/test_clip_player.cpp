// SPDX-License-Identifier: MIT
// The playback policy shared by the toolkits, over a backend that records what it is asked.
#include "platform/shared/ClipPlayer.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks platform::ClipPlayer over a backend that plays nothing, and the status
// platform::NullSoundBackend gives for real files. For the player, a test owns a Log, sets ready
// and status to choose the backend's answers, and compares the recorded calls, in order, as text.
// For the null backend, each data row opens one entry of a temporary folder holding a plain file,
// a folder, a FIFO and locked entries. Qt Test takes the rows of a table test from the function of
// the same name ending in _data.
struct Log {
    QStringList calls;
    bool ready = true;
    platform::ClipStatus status = platform::ClipStatus::Ready;
};

// The player takes the backend over by unique_ptr, so whatever a test wants to steer or read
// afterwards lives in the Log, not here.
class RecordingBackend final : public platform::SoundBackend {
public:
    explicit RecordingBackend(Log& log) : log_(log) {}
    // Not recorded, so a player that only asks this leaves the list of calls empty.
    bool ready() override { return log_.ready; }
    Opened open(const std::string& path) override {
        log_.calls << QStringLiteral("open ") + QString::fromStdString(path);
        // Only Ready comes with a clip; any other status carries a null one, the same rule the
        // last check in this file asks of the null backend.
        if (log_.status != platform::ClipStatus::Ready)
            return {log_.status, nullptr};
        return {log_.status, std::make_unique<Clip>()};
    }
    // Records the limit and not the clip, which is how the rows pin the limit at ten seconds:
    // 10000 ms.
    void play(Clip&, std::chrono::milliseconds longest) override {
        log_.calls << QStringLiteral("play %1 ms").arg(longest.count());
    }
    void playDefaultSound() override { log_.calls << QStringLiteral("default sound"); }
    void prepare(const std::string& path) override {
        log_.calls << QStringLiteral("prepare ") + QString::fromStdString(path);
    }
    void idle() override { log_.calls << QStringLiteral("idle"); }

private:
    // A reference, so the Log must outlive the backend: tests declare it before the player, which
    // is then destroyed first.
    Log& log_;
};

} // namespace

class TestClipPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void playFile_data();
    void playFile();
    void prepareOnlyWhenReady();
    void nullBackendTellsFilesApart_data();
    void nullBackendTellsFilesApart();
};

// Each row gives the whole sequence expected. Once a clip has been opened, idle comes last
// whatever the outcome, also after a failure.
void TestClipPlayer::playFile_data() {
    QTest::addColumn<bool>("ready");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("calls");
    const QString open = QStringLiteral("open WAV/chas1.wav");
    QTest::newRow("a clip plays, at most ten seconds of it")
        << true << int(platform::ClipStatus::Ready)
        << QStringList{open, QStringLiteral("play 10000 ms"), "idle"};
    QTest::newRow("a missing clip rings the default sound")
        << true << int(platform::ClipStatus::Missing)
        << QStringList{open, QStringLiteral("default sound"), "idle"};
    // To the user a clip the program may not open is one it cannot find.
    QTest::newRow("an unreadable clip rings the default sound")
        << true << int(platform::ClipStatus::Unreadable)
        << QStringList{open, QStringLiteral("default sound"), "idle"};
    // Neither play nor the default sound is expected here, unlike for a missing clip; idle still
    // follows the open.
    QTest::newRow("an unplayable clip is silence")
        << true << int(platform::ClipStatus::Unplayable) << QStringList{open, "idle"};
    // The status in this row has no effect, as open is not reached; idle is not expected either.
    QTest::newRow("nothing is opened while the backend cannot be heard")
        << false << int(platform::ClipStatus::Ready) << QStringList{};
}

void TestClipPlayer::playFile() {
    QFETCH(bool, ready);
    QFETCH(int, status);
    QFETCH(QStringList, calls);
    Log log;
    log.ready = ready;
    // Statuses travel through the table as int, so the enum needs no metatype declaration.
    log.status = static_cast<platform::ClipStatus>(status);
    platform::ClipPlayer player(std::make_unique<RecordingBackend>(log));
    player.playFile("WAV/chas1.wav");
    QCOMPARE(log.calls, calls);
}

void TestClipPlayer::prepareOnlyWhenReady() {
    Log log;
    platform::ClipPlayer player(std::make_unique<RecordingBackend>(log));
    player.prepare("WAV/10.wav");
    // Takes effect on the player already built, because its backend reads ready from this same Log
    // at each call. Only the first prepare may be recorded.
    log.ready = false;
    player.prepare("WAV/11.wav");
    QCOMPARE(log.calls, QStringList{QStringLiteral("prepare WAV/10.wav")});
}

// Entries are relative to the temporary folder. NOWAV is the folder that is not created, so a
// missing parent must count as Missing, just like a missing file.
void TestClipPlayer::nullBackendTellsFilesApart_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("status");
    QTest::newRow("a file") << "ring.wav" << int(platform::ClipStatus::Ready);
    QTest::newRow("no such file") << "none.wav" << int(platform::ClipStatus::Missing);
    QTest::newRow("no such folder") << "NOWAV/ring.wav" << int(platform::ClipStatus::Missing);
    QTest::newRow("a folder named like a clip") << "folder.wav" << int(platform::ClipStatus::Unplayable);
    // Opening a FIFO for reading normally blocks until something writes to it, so a backend that
    // opened it could hang the test.
    QTest::newRow("a FIFO, never opened") << "fifo.wav" << int(platform::ClipStatus::Unplayable);
    QTest::newRow("a file of mode 000") << "locked.wav" << int(platform::ClipStatus::Unreadable);
    QTest::newRow("in a folder of mode 000") << "LOCKED/ring.wav" << int(platform::ClipStatus::Unreadable);
}

// Builds the full set of entries afresh for each row, then opens just the one the row names.
void TestClipPlayer::nullBackendTellsFilesApart() {
    QFETCH(QString, entry);
    QFETCH(int, status);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("ring.wav")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file stays empty and must still be Ready: the null backend is not expected to judge
    // content.
    file.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.wav")));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.wav"))).constData(), 0600), 0);
    QFile locked(dir.filePath(QStringLiteral("locked.wav")));
    QVERIFY(locked.open(QIODevice::WriteOnly));
    locked.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("LOCKED")));
    QFile lockedInside(dir.filePath(QStringLiteral("LOCKED/ring.wav")));
    // Created before its folder is locked, since a folder of mode 000 lets an ordinary user create
    // nothing inside it.
    QVERIFY(lockedInside.open(QIODevice::WriteOnly));
    lockedInside.close();
    const QByteArray lockedPath = QFile::encodeName(locked.fileName());
    const QByteArray lockedFolder = QFile::encodeName(dir.filePath(QStringLiteral("LOCKED")));
    QCOMPARE(::chmod(lockedPath.constData(), 0), 0);
    // Only this folder needs its mode back later: removing ring.wav takes write and search
    // permission on LOCKED, while locked.wav can be removed through its parent whatever its own
    // mode.
    QCOMPARE(::chmod(lockedFolder.constData(), 0), 0);
    // Undone before the folder goes, also when a check below fails.
    const auto unlock = qScopeGuard([&] { ::chmod(lockedFolder.constData(), 0700); });
    // Mode 000 does not stop root, so the Unreadable rows could not hold there. The other rows do
    // not depend on it and run for any user.
    if (status == int(platform::ClipStatus::Unreadable) && ::access(lockedPath.constData(), R_OK) == 0)
        QSKIP("this user may read a file of mode 000 (root): run as an ordinary user to check it");
    platform::NullSoundBackend backend;
    const auto opened = backend.open(dir.filePath(entry).toStdString());
    QCOMPARE(int(opened.status), status);
    QCOMPARE(opened.clip != nullptr, status == int(platform::ClipStatus::Ready));
}

QTEST_APPLESS_MAIN(TestClipPlayer)
#include "test_clip_player.moc"
