// SPDX-License-Identifier: MIT
// The PulseAudio output against a private server (started by with-pulse.sh): what is heard is
// recorded from the null sink and decoded back into clip names by tonecode.

#include "platform/qt/app/QuitSignals.h"
#include "platform/qt/sound/DesktopBell.h"
#include "platform/shared/SoundOutput.h"
#include "speech/ClipInventory.h"
#include "tests/tools/measure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <numeric>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kClipMs = 120.0;
constexpr double kLongClipMs = 1000.0;
// What the output promises for any call: the sound's own length plus this, at most.
constexpr double kBoundMs = 2000.0;
// The longest a single clip is played.
constexpr double kLongestClipMs = 10000.0;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs `script` in bash with pulse.sh sourced; its output, or nothing when it failed.
std::optional<QString> harness(const QString& script, const QStringList& args = {}) {
    QProcess bash;
    bash.start("bash", QStringList{"-c", "source \"$PELMAR_PULSE_SH\" && " + script, "harness"} + args);
    if (!bash.waitForFinished(30000) || bash.exitStatus() != QProcess::NormalExit || bash.exitCode() != 0) {
        qWarning().noquote() << "harness:" << script << "failed:" << bash.readAllStandardError();
        return std::nullopt;
    }
    return QString::fromUtf8(bash.readAllStandardOutput()).trimmed();
}

QString serverDir() {
    return qEnvironmentVariable("PELMAR_PULSE_DIR");
}

pid_t serverPid() {
    QFile file(serverDir() + "/pulse.pid");
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    return static_cast<pid_t>(file.readAll().trimmed().toInt());
}

bool serverRunning() {
    const pid_t pid = serverPid();
    if (pid <= 0) {
        return false;
    }
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const auto fields = QString::fromUtf8(stat.readAll()).section(')', 1).split(' ', Qt::SkipEmptyParts);
    return !fields.isEmpty() && fields[0] != "Z" && fields[0] != "X";
}

bool startServer() {
    return harness("pulse_start \"$1\" >/dev/null", {serverDir()}).has_value();
}
bool stopServer() {
    return harness("pulse_stop \"$1\"", {serverDir()}).has_value();
}
bool waitServerGone(pid_t pid) {
    return harness("pulse_wait_gone \"$1\"", {QString::number(pid)}).has_value();
}

// True once the server answers a client of its own (after a SIGCONT it has then also taken in
// what waited on its sockets).
bool serverAnswers() {
    QProcess pactl;
    pactl.start("pactl", {"info"});
    return pactl.waitForFinished(2000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

// The sample specifications of the server's playback streams, as pactl prints them
// ("float32le 2ch 44100Hz").
QStringList sinkInputFormats() {
    QProcess pactl;
    pactl.start("pactl", {"list", "sink-inputs"});
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0) {
        return {"pactl failed"};
    }
    QStringList formats;
    const QString marker = "Sample Specification:";
    for (const QString& line : QString::fromUtf8(pactl.readAllStandardOutput()).split('\n')) {
        if (line.trimmed().startsWith(marker)) {
            formats << line.trimmed().mid(marker.size()).trimmed();
        }
    }
    return formats;
}

int sinkInputs() {
    QProcess pactl;
    pactl.start("pactl", {"list", "short", "sink-inputs"});
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0) {
        return -1;
    }
    return static_cast<int>(
        QString::fromUtf8(pactl.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size());
}

struct Heard {
    QString name; // a clip name, or "?" for a sound that is no clip
    double start = 0.0;
    double end = 0.0;
    double length() const { return end - start; }
};

struct Decoded {
    bool ok = false;
    QList<Heard> sounds;
    QList<double> gaps;
    QStringList names() const {
        QStringList result;
        for (const auto& s : sounds) {
            result << s.name;
        }
        return result;
    }
};

// A list compare says only the sizes where they differ: what was heard, and when, goes to the
// log then.
void sayWhatWasHeard(const Decoded& heard, const QStringList& expected) {
    if (heard.names() != expected) {
        QStringList lines;
        for (const auto& s : heard.sounds) {
            lines << QString("%1 %2-%3").arg(s.name).arg(s.start, 0, 'f', 1).arg(s.end, 0, 'f', 1);
        }
        qInfo().noquote() << "heard:" << lines.join(", ");
    }
}

Decoded decode(const QString& recording) {
    Decoded result;
    QProcess tonecode;
    tonecode.start(TONECODE, {"decode", recording});
    if (!tonecode.waitForFinished(30000) || tonecode.exitCode() != 0) {
        qWarning() << "tonecode decode failed:" << tonecode.readAllStandardError();
        return result;
    }
    for (const auto& line :
         QString::fromUtf8(tonecode.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const auto f = line.split(' ', Qt::SkipEmptyParts);
        if (f.size() == 4 && f[0] == "gap") {
            result.gaps << f[3].toDouble();
        } else if (f.size() == 3) {
            result.sounds.push_back({f[0], f[1].toDouble(), f[2].toDouble()});
        }
    }
    result.ok = true;
    return result;
}

// The null sink's monitor, recorded while it lives; stopped by its pid also when a check fails.
class Recording {
public:
    explicit Recording(QString file) : file_(std::move(file)) {
        if (const auto pid = harness("record_start \"$1\" && echo \"$RECORD_PID\"", {file_})) {
            pid_ = pid->toInt();
        }
    }
    ~Recording() { finish(); }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    bool started() const { return pid_ > 0; }

    Decoded stop() {
        if (!finish()) {
            return {};
        }
        return decode(file_);
    }

private:
    bool finish() {
        if (pid_ <= 0) {
            return false;
        }
        const auto pid = std::exchange(pid_, 0);
        return harness("RECORD_PID=$1 RECORD_FILE=$2 && record_stop", {QString::number(pid), file_})
            .has_value();
    }

    QString file_;
    int pid_ = 0;
};

// Ends the whole run with a message if a call hangs far beyond its bound, rather than leaving
// ctest to time out without saying where.
class Watchdog {
public:
    explicit Watchdog(std::string what, std::chrono::milliseconds limit = 15s)
        : what_(std::move(what)), thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
                  std::fprintf(stderr, "FATAL: %s did not return within %lld ms\n", what_.c_str(),
                               static_cast<long long>(limit.count()));
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// Plays `path` on this (the "UI") thread; how long the call took, in ms.
double timedPlay(const QString& path) {
    const Watchdog watchdog("playFile(" + path.toStdString() + ")");
    const auto start = Clock::now();
    platform::soundOutput().playFile(path.toStdString());
    return msSince(start);
}

// Makes the output ready for `path` on this thread; how long that took, in ms.
double timedPlayPrepare(const QString& path) {
    const Watchdog watchdog("prepare(" + path.toStdString() + ")");
    const auto start = Clock::now();
    platform::soundOutput().prepare(path.toStdString());
    return msSince(start);
}

// Sends `signal` to the sound server `after` the returned start time, from another thread,
// while this one is inside playFile.
class SignalLater {
public:
    SignalLater(int signal, std::chrono::milliseconds after) : pid_(serverPid()) {
        const auto when = Clock::now() + after;
        thread_ = std::thread([this, signal, when] {
            std::this_thread::sleep_until(when);
            ::kill(pid_, signal);
        });
    }
    ~SignalLater() { thread_.join(); }
    SignalLater(const SignalLater&) = delete;
    SignalLater& operator=(const SignalLater&) = delete;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
    std::thread thread_;
};

// Sends `signal` to this process `after` now, from another thread, while this one is inside
// playFile.
class SelfSignalLater {
public:
    SelfSignalLater(int signal, std::chrono::milliseconds after) {
        const auto when = Clock::now() + after;
        thread_ = std::thread([signal, when] {
            std::this_thread::sleep_until(when);
            ::kill(::getpid(), signal);
        });
    }
    ~SelfSignalLater() { thread_.join(); }
    SelfSignalLater(const SelfSignalLater&) = delete;
    SelfSignalLater& operator=(const SelfSignalLater&) = delete;

private:
    std::thread thread_;
};

double percentile(const QList<double>& values, double p) {
    return measure::percentile(std::vector<double>(values.begin(), values.end()), p);
}

bool makeClips(const QString& dir, const QStringList& options) {
    if (!QDir().mkpath(dir)) {
        return false;
    }
    QProcess tonecode;
    tonecode.start(TONECODE, QStringList{"make", dir} + options);
    return tonecode.waitForFinished(30000) && tonecode.exitStatus() == QProcess::NormalExit &&
           tonecode.exitCode() == 0;
}

} // namespace

class TestSoundOutput : public QObject {
    Q_OBJECT

private:
    QString work_;
    QString clips_;
    QString longClips_;
    int recordings_ = 0;

    QString clip(const QString& name) const { return clips_ + "/" + name + ".wav"; }
    QString nextRecording() { return QString("%1/rec%2.wav").arg(work_).arg(++recordings_); }

    // Records while `play` runs; what was heard.
    template <typename Play> Decoded hear(Play play) {
        Recording recording(nextRecording());
        if (!recording.started()) {
            return {};
        }
        play();
        // Back in the event loop, as the program is once a phrase has been said.
        QCoreApplication::processEvents();
        return recording.stop();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(!serverDir().isEmpty() && !qEnvironmentVariable("PELMAR_PULSE_SH").isEmpty(),
                 "run through with-pulse.sh");
        QVERIFY(serverRunning());
        work_ = qEnvironmentVariable("PELMAR_TEST_WORK") + "/test";
        clips_ = work_ + "/clips";
        longClips_ = work_ + "/long";
        QVERIFY(makeClips(clips_, {"--ms", QString::number(kClipMs)}));
        QVERIFY(makeClips(longClips_, {"--ms", QString::number(kLongClipMs), "ring"}));
    }

    void init() {
        // A case that failed half-way must not leave the next one without a server.
        if (const pid_t pid = serverPid(); pid > 0) {
            ::kill(pid, SIGCONT);
        }
        if (!serverRunning()) {
            QVERIFY(startServer());
        }
    }

    void sequence_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("phrase 10:25") << QStringList{"10", "chas3", "20", "5", "min3"};
        QTest::newRow("ring, then 7:32") << QStringList{"ring", "7", "chas3", "30", "2", "min2"};
        QStringList all;
        for (const std::string_view name : speech::kClipNames)
            all << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        QTest::newRow("all 33 clips") << all;
    }

    void sequence() {
        QFETCH(QStringList, names);
        QList<double> calls;
        const auto heard = hear([&] {
            for (const auto& name : names) {
                calls << timedPlay(clip(name));
            }
        });
        QVERIFY(heard.ok);
        sayWhatWasHeard(heard, names);
        QCOMPARE(heard.names(), names);
        for (const auto& sound : heard.sounds) {
            QVERIFY2(std::abs(sound.length() - kClipMs) < 3.0,
                     qPrintable(QString("%1 heard for %2 ms").arg(sound.name).arg(sound.length())));
        }
        // Each call lasts as long as its sound: it returns a lead (~100 ms) before the end, by
        // the stream's clock, so that the next one follows seamlessly; the first one also
        // connects, and returns the lead early.
        for (qsizetype i = 1; i < calls.size(); ++i) {
            QVERIFY2(calls[i] > kClipMs - 30.0 && calls[i] < kClipMs + 100.0,
                     qPrintable(QString("call %1 took %2 ms").arg(i).arg(calls[i])));
        }
        QCOMPARE(heard.gaps.size(), names.size() - 1);
        qInfo().noquote() << QString("gap between clips over %1 pairs: p50 %2 ms, p95 %3 ms, max %4 ms")
                                 .arg(heard.gaps.size())
                                 .arg(percentile(heard.gaps, 0.5))
                                 .arg(percentile(heard.gaps, 0.95))
                                 .arg(*std::max_element(heard.gaps.begin(), heard.gaps.end()));
        // Not a speed figure (that is the benchmark's): a stall or a reconnect per clip is.
        QVERIFY2(*std::max_element(heard.gaps.begin(), heard.gaps.end()) < 50.0, "clips are played apart");
    }

    void variants_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("8-bit") << "u8" << 22050 << 1;
        QTest::newRow("16-bit") << "s16" << 22050 << 1;
        QTest::newRow("24-bit") << "s24" << 22050 << 1;
        QTest::newRow("32-bit") << "s32" << 22050 << 1;
        QTest::newRow("float") << "float" << 22050 << 1;
        QTest::newRow("double") << "double" << 22050 << 1;
        QTest::newRow("stereo") << "s16" << 22050 << 2;
        QTest::newRow("44100 Hz") << "s16" << 44100 << 1;
        QTest::newRow("8000 Hz") << "s16" << 8000 << 1;
        QTest::newRow("48000 Hz stereo float") << "float" << 48000 << 2;
        QTest::newRow("u-law 8000 Hz") << "ulaw" << 8000 << 1;
        QTest::newRow("IMA ADPCM") << "ima_adpcm" << 22050 << 1;
    }

    void variants() {
        QFETCH(QString, format);
        QFETCH(int, rate);
        QFETCH(int, channels);
        const QString dir = QString("%1/variant-%2-%3-%4").arg(work_, format).arg(rate).arg(channels);
        QVERIFY(makeClips(dir, {"--format", format, "--rate", QString::number(rate), "--channels",
                                QString::number(channels), "--ms", QString::number(kClipMs), "5", "9"}));
        const auto heard = hear([&] {
            timedPlay(dir + "/5.wav");
            timedPlay(dir + "/9.wav");
        });
        QVERIFY(heard.ok);
        QCOMPARE(heard.names(), (QStringList{"5", "9"}));
        for (const auto& sound : heard.sounds) {
            QVERIFY2(std::abs(sound.length() - kClipMs) < 4.0,
                     qPrintable(QString("%1 heard for %2 ms").arg(sound.name).arg(sound.length())));
        }
    }

    void missingFile_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("no such file") << "clips/nothere.wav";
        QTest::newRow("no such folder") << "nowhere/WAV/5.wav";
        QTest::newRow("a file on the path") << "clips/5.wav/5.wav";
    }

    void missingFile() {
        QFETCH(QString, path);
        double took = 0.0;
        const auto heard = hear([&] {
            took = timedPlay(work_ + "/" + path);
            timedPlay(clip("5"));
        });
        QVERIFY(heard.ok);
        qInfo().noquote() << QString("missing file: the call took %1 ms").arg(took);
        // The bell, then the clip that followed the call.
        QCOMPARE(heard.names(), (QStringList{"?", "5"}));
        const auto& bell = heard.sounds[0];
        QVERIFY2(bell.length() > 50.0, qPrintable(QString("bell heard for %1 ms").arg(bell.length())));
        QVERIFY2(heard.sounds[1].start >= bell.end - 20.0, "the call returned before the bell had ended");
        QVERIFY(took < kBoundMs);
    }

    void bell_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("heard");
        QTest::newRow("the theme's bell") << "bell" << true;
        // libcanberra reports "not found" at once and never calls back: no wait for it.
        QTest::newRow("an event the theme lacks") << "pelmar-no-such-event" << false;
    }

    void bell() {
        QFETCH(QString, event);
        QFETCH(bool, heard);
        platform::qt::DesktopBell bell(event.toStdString());
        double took = 0.0;
        const auto sounds = hear([&] {
            const Watchdog watchdog("ring()");
            const auto start = Clock::now();
            bell.ring(1500ms);
            took = msSince(start);
        });
        QVERIFY(sounds.ok);
        qInfo().noquote() << QString("%1: ring() took %2 ms").arg(event).arg(took);
        QCOMPARE(sounds.names(), heard ? QStringList{"?"} : QStringList{});
        if (heard) {
            // It waits for the sound's end, which comes well before the bound.
            QVERIFY(took > 0.5 * sounds.sounds[0].length() && took < 1000.0);
        } else {
            QVERIFY(took < 100.0);
        }
    }

    void unplayable_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("directory") << "directory";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("cut inside the header") << "header";
        QTest::newRow("huge file of zeros") << "huge";
        QTest::newRow("header without samples") << "nosamples";
    }

    void unplayable() {
        QFETCH(QString, kind);
        const QString dir = work_ + "/bad-" + kind;
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + "/5.wav";
        QFile good(clip("5"));
        QVERIFY(good.open(QIODevice::ReadOnly));
        const QByteArray wav = good.readAll();
        if (kind == "directory") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (kind == "garbage") {
                QByteArray noise(64 * 1024, '\0');
                QRandomGenerator random(1234);
                random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
                file.write(noise);
            } else if (kind == "header") {
                file.write(wav.left(30));
            } else if (kind == "huge") {
                QVERIFY(file.resize(qint64(4) << 30)); // sparse
            } else if (kind == "nosamples") {
                const auto data = wav.indexOf("data");
                QVERIFY(data > 0);
                QByteArray header = wav.left(data + 8);
                header.replace(data + 4, 4, QByteArray(4, '\0'));
                file.write(header);
            }
        }
        double took = 0.0;
        const auto heard = hear([&] {
            took = timedPlay(path);
            timedPlay(clip("7"));
        });
        QVERIFY2(took < 100.0, qPrintable(QString("took %1 ms").arg(took)));
        QVERIFY(heard.ok);
        QCOMPARE(heard.names(), QStringList{"7"});
    }

    void shortened_data() {
        QTest::addColumn<bool>("cut");
        QTest::addColumn<double>("expectedMs");
        QTest::newRow("header claims 2 GB more") << false << kClipMs;
        QTest::newRow("cut in the middle of the samples") << true << kClipMs / 2;
    }

    void shortened() {
        QFETCH(bool, cut);
        QFETCH(double, expectedMs);
        QFile good(clip("5"));
        QVERIFY(good.open(QIODevice::ReadOnly));
        QByteArray wav = good.readAll();
        const auto data = wav.indexOf("data");
        QVERIFY(data > 0);
        if (cut) {
            const auto samples = wav.size() - (data + 8);
            wav.truncate(data + 8 + samples / 2);
        } else {
            wav.replace(data + 4, 4, QByteArray("\xf0\xff\xff\x7f", 4));
            wav.replace(4, 4, QByteArray("\xff\xff\xff\x7f", 4));
        }
        const QString dir = work_ + (cut ? "/cut" : "/lying");
        QVERIFY(QDir().mkpath(dir));
        QFile file(dir + "/5.wav");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(wav);
        file.close();
        double took = 0.0;
        const auto heard = hear([&] { took = timedPlay(file.fileName()); });
        QVERIFY(heard.ok);
        QCOMPARE(heard.names(), QStringList{"5"});
        QVERIFY2(std::abs(heard.sounds[0].length() - expectedMs) < 4.0,
                 qPrintable(QString("heard for %1 ms").arg(heard.sounds[0].length())));
        QVERIFY2(took < expectedMs + 200.0, qPrintable(QString("took %1 ms").arg(took)));
    }

    void nothingCached() {
        const QString dir = work_ + "/swap";
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + "/x.wav";
        const auto heard = hear([&] {
            QFile::remove(path);
            QVERIFY(QFile::copy(clip("5"), path));
            timedPlay(path);
            QFile::remove(path);
            QVERIFY(QFile::copy(clip("chas2"), path));
            timedPlay(path);
        });
        QVERIFY(heard.ok);
        QCOMPARE(heard.names(), (QStringList{"5", "chas2"}));
    }

    void idleConnectionCloses() {
        timedPlay(clip("5"));
        QVERIFY(sinkInputs() > 0);
        // The idle timer runs on the event loop, which QTRY spins.
        QTRY_COMPARE_WITH_TIMEOUT(sinkInputs(), 0, 5000);
        // And it comes back for the next clip.
        const auto heard = hear([&] { timedPlay(clip("6")); });
        QCOMPARE(heard.names(), QStringList{"6"});
    }

    // Made ready ahead of a sound: the stream is there, in the format of the file due first
    // (not the one played last), nothing is heard, and that file plays on it; unused, it
    // closes like any idle connection.
    void prepareOpensTheStream() {
        const QString stereo = work_ + "/prepare-stereo";
        QVERIFY(makeClips(stereo, {"--format", "float", "--rate", "44100", "--channels", "2", "--ms",
                                   QString::number(kClipMs), "9"}));
        timedPlay(clip("5"));
        QTRY_COMPARE_WITH_TIMEOUT(sinkInputs(), 0, 5000);
        double took = 0.0;
        const auto silent = hear([&] { took = timedPlayPrepare(stereo + "/9.wav"); });
        qInfo().noquote() << QString("prepare took %1 ms").arg(took);
        QVERIFY(silent.ok);
        QCOMPARE(silent.names(), QStringList{});
        QCOMPARE(sinkInputFormats(), QStringList{"float32le 2ch 44100Hz"});
        const auto heard = hear([&] { timedPlay(stereo + "/9.wav"); });
        QCOMPARE(heard.names(), QStringList{"9"});
        QCOMPARE(sinkInputs(), 1); // the same stream, no second one
        // A file that cannot be played gets the connection alone, and nothing breaks.
        QTRY_COMPARE_WITH_TIMEOUT(sinkInputs(), 0, 5000);
        timedPlayPrepare(clip("absent"));
        QCOMPARE(sinkInputs(), 0);
        timedPlayPrepare(clip("6"));
        QTRY_COMPARE_WITH_TIMEOUT(sinkInputs(), 0, 5000);
        // A stalled server costs prepare() its small bound once, and nothing after that.
        const pid_t pid = serverPid();
        QCOMPARE(::kill(pid, SIGSTOP), 0);
        const double stalled = timedPlayPrepare(clip("6"));
        const double again = timedPlayPrepare(clip("6"));
        QCOMPARE(::kill(pid, SIGCONT), 0);
        qInfo().noquote()
            << QString("stalled server: prepare took %1 ms, then %2 ms").arg(stalled).arg(again);
        QVERIFY(stalled < 500.0);
        QVERIFY(again < 20.0);
        QTRY_VERIFY_WITH_TIMEOUT(serverAnswers(), 5000);
    }

    void serverMissing() {
        QVERIFY(stopServer());
        QVERIFY(!serverRunning());
        for (const auto& path : {clip("5"), clip("absent"), longClips_ + "/ring.wav"}) {
            const double took = timedPlay(path);
            qInfo().noquote()
                << QString("no server: %1 returned after %2 ms").arg(QFileInfo(path).fileName()).arg(took);
            QVERIFY2(took < 200.0, qPrintable(QString("took %1 ms").arg(took)));
        }
        QVERIFY(startServer());
        const auto heard = hear([&] { timedPlay(clip("8")); });
        QCOMPARE(heard.names(), QStringList{"8"});
    }

    void serverKilled_data() {
        QTest::addColumn<int>("afterMs");
        QTest::newRow("while writing") << 200;
        QTest::newRow("while draining") << 975;
    }

    void serverKilled() {
        QFETCH(int, afterMs);
        timedPlay(clip("1")); // connected beforehand
        double took = 0.0;
        pid_t killed = 0;
        {
            const SignalLater kill(SIGKILL, std::chrono::milliseconds(afterMs));
            killed = kill.pid();
            took = timedPlay(longClips_ + "/ring.wav");
        }
        qInfo().noquote() << QString("server killed after %1 ms of a %2 ms clip: returned after %3 ms")
                                 .arg(afterMs)
                                 .arg(kLongClipMs)
                                 .arg(took);
        QVERIFY(took < kLongClipMs + kBoundMs);
        QVERIFY(waitServerGone(killed));
        const double withoutServer = timedPlay(clip("2"));
        QVERIFY2(withoutServer < 200.0, qPrintable(QString("took %1 ms").arg(withoutServer)));
        QVERIFY(startServer());
        const auto heard = hear([&] { timedPlay(clip("3")); });
        QCOMPARE(heard.names(), QStringList{"3"});
    }

    void serverStopped_data() {
        QTest::addColumn<int>("afterMs");
        QTest::newRow("while writing") << 200;
        QTest::newRow("while draining") << 975;
        QTest::newRow("before the call") << -1;
    }

    void serverStopped() {
        QFETCH(int, afterMs);
        timedPlay(clip("1"));
        double took = 0.0;
        const pid_t pid = serverPid();
        if (afterMs < 0) {
            QCOMPARE(::kill(pid, SIGSTOP), 0);
            took = timedPlay(longClips_ + "/ring.wav");
        } else {
            const SignalLater stop(SIGSTOP, std::chrono::milliseconds(afterMs));
            took = timedPlay(longClips_ + "/ring.wav");
        }
        qInfo().noquote() << QString("server stopped %1: a %2 ms clip returned after %3 ms")
                                 .arg(afterMs < 0 ? QString("before the call")
                                                  : QString("after %1 ms").arg(afterMs))
                                 .arg(kLongClipMs)
                                 .arg(took);
        QVERIFY(took < kLongClipMs + kBoundMs);
        // Still stopped: every kind of call keeps its bound, the bell's worker included.
        for (const auto& path : {clip("2"), clip("absent"), clip("absent")}) {
            const double stalled = timedPlay(path);
            qInfo().noquote() << QString("  while stopped: %1 returned after %2 ms")
                                     .arg(QFileInfo(path).fileName())
                                     .arg(stalled);
            QVERIFY(stalled < kClipMs + kBoundMs);
        }
        QCOMPARE(::kill(pid, SIGCONT), 0);
        QTRY_VERIFY_WITH_TIMEOUT(serverAnswers(), 5000);
        const auto heard = hear([&] { timedPlay(clip("4")); });
        QCOMPARE(heard.names(), QStringList{"4"});
    }

    void stalledServerCostsOneBound_data() {
        QTest::addColumn<bool>("connectedBefore");
        QTest::newRow("stopped while connected") << true;
        QTest::newRow("stopped while idle, unconnected") << false;
    }

    // Once a clip has found the server stalled, the rest of the phrase does not wait for it again.
    void stalledServerCostsOneBound() {
        QFETCH(bool, connectedBefore);
        timedPlay(clip("1"));
        if (!connectedBefore) {
            QTRY_COMPARE_WITH_TIMEOUT(sinkInputs(), 0, 5000); // the idle connection has closed
        }
        const pid_t pid = serverPid();
        QCOMPARE(::kill(pid, SIGSTOP), 0);
        const QStringList phrase{"10", "chas2", "20", "5", "min1"};
        QList<double> first;
        QList<double> second;
        for (const auto& name : phrase) {
            first << timedPlay(clip(name));
        }
        for (const auto& name : phrase) {
            second << timedPlay(clip(name));
        }
        const double firstTotal = std::accumulate(first.begin(), first.end(), 0.0);
        const double secondTotal = std::accumulate(second.begin(), second.end(), 0.0);
        QStringList each;
        for (const double ms : first) {
            each << QString::number(ms, 'f', 1);
        }
        qInfo().noquote() << QString(
                                 "stalled server: a phrase of %1 clips took %2 ms (%3), the next one %4 ms")
                                 .arg(phrase.size())
                                 .arg(firstTotal)
                                 .arg(each.join(", "))
                                 .arg(secondTotal);
        QCOMPARE(::kill(pid, SIGCONT), 0);
        // One clip's length and a second, and some room for a loaded machine.
        QVERIFY2(firstTotal < kClipMs + 1000.0 + 300.0, "each clip waited for the stalled server");
        QVERIFY2(secondTotal < 100.0, "the next phrase waited for the stalled server again");
        // Back as soon as the server is.
        QTRY_VERIFY_WITH_TIMEOUT(serverAnswers(), 5000);
        const auto heard = hear([&] {
            for (const auto& name : phrase) {
                timedPlay(clip(name));
            }
        });
        QCOMPARE(heard.names(), phrase);
    }

    // Clips of one phrase in different formats go to different streams: each is heard whole,
    // and the next one only after it.
    void formatSwitch() {
        const QString mono = work_ + "/switch-mono";
        const QString stereo = work_ + "/switch-stereo";
        const QString ms = QString::number(kClipMs);
        QVERIFY(makeClips(mono, {"--ms", ms, "5", "7"}));
        QVERIFY(
            makeClips(stereo, {"--format", "float", "--rate", "44100", "--channels", "2", "--ms", ms, "9"}));
        const QStringList paths{mono + "/5.wav", stereo + "/9.wav", mono + "/7.wav", stereo + "/9.wav"};
        const auto heard = hear([&] {
            for (const auto& path : paths) {
                timedPlay(path);
            }
        });
        // The gap is the silence behind the clip before (30 ms) and the time the next stream takes
        // to start: ~10 ms on PulseAudio, up to a quantum more on PipeWire (31-51 ms measured at
        // its default quantum).
        const double longestGap = qEnvironmentVariable("PELMAR_SOUND_SERVER") == "pipewire" ? 80.0 : 50.0;
        QVERIFY(heard.ok);
        const QStringList expected{"5", "9", "7", "9"};
        sayWhatWasHeard(heard, expected);
        QCOMPARE(heard.names(), expected);
        for (qsizetype i = 0; i < heard.sounds.size(); ++i) {
            const auto& sound = heard.sounds[i];
            QVERIFY2(std::abs(sound.length() - kClipMs) < 4.0,
                     qPrintable(QString("%1 heard for %2 ms").arg(sound.name).arg(sound.length())));
            if (i > 0) {
                const double gap = sound.start - heard.sounds[i - 1].end;
                qInfo().noquote()
                    << QString("%1 -> %2: %3 ms apart").arg(heard.sounds[i - 1].name, sound.name).arg(gap);
                QVERIFY2(gap > -0.5, qPrintable(QString("%1 began %2 ms before the end of the one before")
                                                    .arg(sound.name)
                                                    .arg(-gap)));
                QVERIFY2(gap < longestGap, "clips are played apart");
            }
        }
    }

    void longClipIsCut_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("heardName");
        QTest::newRow("a 12 s clip") << "long"
                                     << "ring";
        // A 120 ms clip whose header says 100 Hz would be a 26 s hum.
        QTest::newRow("header claims 100 Hz") << "slow"
                                              << "";
    }

    // A clip is a word or a chime: a file of many seconds holds the program up no longer than
    // the longest clip, and its beginning is what is heard.
    void longClipIsCut() {
        QFETCH(QString, kind);
        QFETCH(QString, heardName);
        const QString dir = work_ + "/longest-" + kind;
        QString path;
        if (kind == "long") {
            QVERIFY(makeClips(dir, {"--ms", "12000", "ring"}));
            path = dir + "/ring.wav";
        } else {
            QVERIFY(QDir().mkpath(dir));
            QFile good(clip("5"));
            QVERIFY(good.open(QIODevice::ReadOnly));
            QByteArray wav = good.readAll();
            // The rate at 24, the byte rate at 28 (16-bit mono).
            const quint32 rate = 100;
            const quint32 byteRate = rate * 2;
            wav.replace(24, 4, QByteArray(reinterpret_cast<const char*>(&rate), 4));
            wav.replace(28, 4, QByteArray(reinterpret_cast<const char*>(&byteRate), 4));
            path = dir + "/5.wav";
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(wav);
        }
        double took = 0.0;
        const auto heard = hear([&] { took = timedPlay(path); });
        qInfo().noquote() << QString("%1: the call took %2 ms").arg(kind).arg(took);
        QVERIFY(heard.ok);
        QVERIFY2(took < kLongestClipMs + 300.0, qPrintable(QString("took %1 ms").arg(took)));
        QVERIFY2(took > kLongestClipMs - 300.0, qPrintable(QString("took %1 ms").arg(took)));
        if (!heardName.isEmpty()) {
            QCOMPARE(heard.names(), QStringList{heardName});
            QVERIFY2(std::abs(heard.sounds[0].length() - kLongestClipMs) < 20.0,
                     qPrintable(QString("heard for %1 ms").arg(heard.sounds[0].length())));
        }
        // And the next clip follows as usual.
        const auto next = hear([&] { timedPlay(clip("6")); });
        QCOMPARE(next.names(), QStringList{"6"});
    }
};

// A quit signal that arrives while a clip plays: in a process of its own (see main), since the
// program is ending for good once one has come.
class TestQuitSignal : public QObject {
    Q_OBJECT

public:
    explicit TestQuitSignal(int signal) : signal_(signal) {}

private:
    int signal_;
    QString work_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(!serverDir().isEmpty(), "run through with-pulse.sh");
        work_ = qEnvironmentVariable("PELMAR_TEST_WORK") + "/quit";
        QVERIFY(makeClips(work_, {"--ms", "5000", "ring"}));
        QVERIFY(makeClips(work_ + "/short", {"--ms", QString::number(kClipMs), "5"}));
    }

    void signalStopsTheClip() {
        const platform::qt::QuitSignals quitSignals;
        QSignalSpy received(&quitSignals, &platform::qt::QuitSignals::received);
        constexpr auto kSignalAfter = 600ms;
        double took = 0.0;
        double afterQuit = 0.0;
        Recording recording(work_ + "/rec.wav");
        QVERIFY(recording.started());
        {
            const SelfSignalLater later(signal_, kSignalAfter);
            took = timedPlay(work_ + "/ring.wav");
        }
        // The rest of the phrase: nothing more is played.
        afterQuit = timedPlay(work_ + "/short/5.wav");
        const auto heard = recording.stop();
        qInfo().noquote() << QString("signal %1 after %2 ms of a 5 s clip: the call returned after %3 ms, "
                                     "the next one after %4 ms")
                                 .arg(signal_)
                                 .arg(kSignalAfter.count())
                                 .arg(took)
                                 .arg(afterQuit);
        QVERIFY(platform::qt::quitRequested());
        QVERIFY2(took < kSignalAfter.count() + 100.0, qPrintable(QString("took %1 ms").arg(took)));
        QVERIFY2(afterQuit < 20.0, qPrintable(QString("took %1 ms").arg(afterQuit)));
        QVERIFY(heard.ok);
        QCOMPARE(heard.names(), QStringList{"ring"});
        QVERIFY2(heard.sounds[0].length() < kSignalAfter.count() + 150.0,
                 qPrintable(QString("the clip went on for %1 ms").arg(heard.sounds[0].length())));
        // And the program hears of it on its event loop, to end there.
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 1000);
        QCOMPARE(received[0][0].toInt(), signal_);
    }
};

// "--quit-signal TERM|INT|HUP" runs only the quit case, for that signal; otherwise the output's
// cases.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const auto at = args.indexOf("--quit-signal");
    if (at > 0 && at + 1 < args.size()) {
        const QMap<QString, int> signalNumbers{{"TERM", SIGTERM}, {"INT", SIGINT}, {"HUP", SIGHUP}};
        if (!signalNumbers.contains(args[at + 1])) {
            qCritical() << "unknown signal" << args[at + 1];
            return 2;
        }
        TestQuitSignal test(signalNumbers[args[at + 1]]);
        args.remove(at, 2);
        return QTest::qExec(&test, args);
    }
    TestSoundOutput test;
    return QTest::qExec(&test, args);
}
#include "test_sound_output.moc"
