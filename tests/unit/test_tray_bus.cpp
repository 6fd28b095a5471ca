// SPDX-License-Identifier: MIT
// The tray's care with the session bus: the probe that finds a bus that never answers, and the
// budget that keeps a peer from making the program queue replies without end.
#include "platform/qt/app/SessionBusProbe.h"
#include "platform/shared/ReplyBudget.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using platform::qt::SessionBusState;

Q_DECLARE_METATYPE(SessionBusState)

namespace {

// A listening socket whose backlog takes connections; with `answer`, a thread accepts the one
// connection and answers its first bytes as a bus daemon would.
class FakeBus {
public:
    FakeBus(const QString& path, bool answer) : path_(path.toStdString()) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::memcpy(where.sun_path, path_.c_str(), path_.size() + 1);
        QVERIFY(::bind(fd_, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0);
        QVERIFY(::listen(fd_, 4) == 0);
        if (answer)
            thread_ = std::thread([this] {
                const int peer = ::accept(fd_, nullptr, nullptr);
                if (peer < 0)
                    return;
                char buffer[128];
                if (::recv(peer, buffer, sizeof buffer, 0) > 0)
                    ::send(peer, "OK 0123456789abcdef\r\n", 21, MSG_NOSIGNAL);
                ::close(peer);
            });
    }
    ~FakeBus() {
        ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
        ::close(fd_);
    }

private:
    std::string path_;
    int fd_ = -1;
    std::thread thread_;
};

} // namespace

class TestTrayBus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void socketOfAddress_data();
    void socketOfAddress();
    void probeTellsSilentFromAnswering_data();
    void probeTellsSilentFromAnswering();
    void budgetAnswersHostsAndStopsAFlood();
    void budgetRefillsWithTime();
    void budgetKeepsPeersApart();
    void budgetTableStaysSmall();
};

void TestTrayBus::socketOfAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("socket");
    QTest::newRow("path") << "unix:path=/run/user/1000/bus" << QByteArray("/run/user/1000/bus");
    QTest::newRow("path with guid") << "unix:path=/tmp/dbus-x,guid=0123" << QByteArray("/tmp/dbus-x");
    QTest::newRow("abstract") << "unix:abstract=/tmp/dbus-AbC,guid=99" << QByteArray("\0/tmp/dbus-AbC", 14);
    QTest::newRow("escaped") << "unix:path=/tmp/a%20b" << QByteArray("/tmp/a b");
    QTest::newRow("second entry") << "tcp:host=localhost,port=1;unix:path=/s" << QByteArray("/s");
    QTest::newRow("tcp only") << "tcp:host=localhost,port=1" << QByteArray();
    QTest::newRow("disabled") << "disabled:" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
}

void TestTrayBus::socketOfAddress() {
    QFETCH(QString, address);
    QFETCH(QByteArray, socket);
    const std::string got = platform::qt::unixSocketOfAddress(address.toStdString());
    QCOMPARE(QByteArray(got.data(), qsizetype(got.size())), socket);
}

void TestTrayBus::probeTellsSilentFromAnswering_data() {
    QTest::addColumn<int>("kind"); // 0 nothing there, 1 a daemon that answers, 2 one that never does
    QTest::addColumn<SessionBusState>("expected");
    QTest::newRow("nothing listens") << 0 << SessionBusState::Absent;
    QTest::newRow("daemon answers") << 1 << SessionBusState::Answers;
    QTest::newRow("stopped daemon") << 2 << SessionBusState::Silent;
}

void TestTrayBus::probeTellsSilentFromAnswering() {
    QFETCH(int, kind);
    QFETCH(SessionBusState, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bus"));
    std::unique_ptr<FakeBus> bus;
    if (kind != 0)
        bus = std::make_unique<FakeBus>(path, kind == 1);
    constexpr int timeoutMs = 300;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(platform::qt::probeBusSocket(path.toStdString(), timeoutMs), expected);
    // Bounded: a silent daemon costs the timeout, no more.
    QVERIFY2(clock.elapsed() < timeoutMs + 200, qPrintable(QString::number(clock.elapsed())));
    if (expected == SessionBusState::Silent)
        QVERIFY(clock.elapsed() >= timeoutMs - 20);
}

void TestTrayBus::budgetAnswersHostsAndStopsAFlood() {
    platform::ReplyBudget budget(256 * 1024, 64 * 1024);
    // A host: the tooltip every second and everything (20 KB) with it, for a minute.
    for (std::int64_t t = 0; t < 60000; t += 1000)
        QVERIFY2(budget.allow(":1.5", 20000, t), qPrintable(QString::number(t)));
    // A peer that asks 30000 times at once for 19 KB is answered for what the burst holds.
    int answered = 0;
    for (int i = 0; i < 30000; ++i)
        answered += budget.allow(":1.9", 19000, 100) ? 1 : 0;
    QCOMPARE(answered, 256 * 1024 / 19000);
    // ... and the host beside it still is.
    QVERIFY(budget.allow(":1.5", 20000, 61000));
}

void TestTrayBus::budgetRefillsWithTime() {
    platform::ReplyBudget budget(1000, 100);
    QVERIFY(budget.allow("p", 1000, 0));
    QVERIFY(!budget.allow("p", 100, 0));
    QVERIFY(!budget.allow("p", 100, 900));
    QVERIFY(budget.allow("p", 100, 1000));
    // Never more than the burst, however long the peer waited.
    QVERIFY(!budget.allow("p", 1001, 1'000'000));
    QVERIFY(budget.allow("p", 1000, 1'000'000));
}

void TestTrayBus::budgetKeepsPeersApart() {
    platform::ReplyBudget budget(1000, 10);
    QVERIFY(budget.allow("a", 1000, 0));
    QVERIFY(!budget.allow("a", 1, 0));
    QVERIFY(budget.allow("b", 1000, 0));
}

void TestTrayBus::budgetTableStaysSmall() {
    platform::ReplyBudget budget(1000, 1, 8);
    for (int i = 0; i < 1000; ++i)
        budget.allow(std::to_string(i), 500, i);
    QVERIFY(budget.peersKept() <= 8);
    // The latest peer is kept, and still owes what it was sent.
    QVERIFY(!budget.allow("999", 600, 999));
}

QTEST_GUILESS_MAIN(TestTrayBus)
#include "test_tray_bus.moc"
