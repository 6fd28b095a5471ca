// SPDX-License-Identifier: MIT
#include "platform/qt/app/QuitSignals.h"

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace platform::qt {
namespace {

// Carries a signal from its handler to the event loop through a non-blocking pipe: the handler
// sets a flag and writes the signal's number, and the notifier on the read end makes drain() emit
// it. Descriptors and flag are process-wide, because a signal handler gets no object pointer. A
// second pipe, made by boundTheEnd(), wakes a detached thread that sleeps for the bound and then
// ends the process.
constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};
int pipeFds[2] = {-1, -1};
// Written once the end has begun: the bound's thread waits on the other end.
std::atomic<int> endWatchFd{-1};
std::atomic<bool> quitting{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

void startBound() {
    // Stays -1 until boundTheEnd() has run. The watching thread polls and never reads, so the
    // first byte starts its sleep and later ones change nothing.
    const int fd = endWatchFd.load(std::memory_order_relaxed);
    if (fd < 0)
        return;
    const unsigned char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
}

// Only async-signal-safe work here: a lock-free flag and one byte into the pipe, errno left as
// it was.
void onSignal(int signalNumber) {
    const int saved = errno;
    quitting.store(true, std::memory_order_relaxed);
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
    startBound();
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    // The pipe must exist before the handlers are installed, since onSignal writes to it. If it
    // can't be made, the signals keep the disposition they had.
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::drain);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

// The handlers go first, so none can write to a closed descriptor; the notifier goes before the
// descriptor it watches.
QuitSignals::~QuitSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int s : kSignals)
        ::sigaction(s, &action, nullptr);
    delete notifier_;
    for (int& fd : pipeFds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

bool quitRequested() {
    return quitting.load(std::memory_order_relaxed);
}

int quitWakeDescriptor() {
    return pipeFds[0];
}

void boundTheEnd(std::chrono::milliseconds bound) {
    int fds[2];
    if (endWatchFd.load() >= 0 || ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Detached: it never ends by itself, the process ends around it.
    std::thread([watch = fds[0], bound] {
        pollfd fd{watch, POLLIN, 0};
        while (::poll(&fd, 1, -1) < 0 && errno == EINTR) {
        }
        std::this_thread::sleep_for(bound);
        ::_exit(0);
    }).detach();
    endWatchFd.store(fds[1]);
}

void endingStarted() {
    startBound();
}

void QuitSignals::drain() {
    unsigned char byte = 0;
    // Empties the pipe, one byte for each signal written; the non-blocking read fails once nothing
    // is left, which ends the loop.
    while (::read(pipeFds[0], &byte, 1) == 1)
        Q_EMIT received(byte);
}

} // namespace platform::qt
