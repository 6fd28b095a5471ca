// SPDX-License-Identifier: MIT
#include "platform/qt/app/SessionBusProbe.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::qt {
namespace {

// D-Bus addresses escape bytes as %XX.
std::string unescape(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Two characters must follow the percent sign. In "a%2f", i is 1 and 3 < 4 holds, so "2f"
        // becomes a slash; in "a%2", 3 < 3 fails and the text is copied as it stands.
        if (value[i] == '%' && i + 2 < value.size()) {
            const std::string hex = value.substr(i + 1, 2);
            char* end = nullptr;
            const long byte = std::strtol(hex.c_str(), &end, 16);
            // Both characters must have been consumed as hex: "%4z" stops after the 4 and is kept
            // literally.
            if (end == hex.c_str() + 2) {
                out += static_cast<char>(byte);
                i += 2;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

// Owns one descriptor and closes it on every return path of the probe. Copying is deleted because
// two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll() takes a negative timeout as "wait forever". With less than a
// millisecond left it also gives 0, so poll() just checks once.
int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// The time left is computed again after each interruption, so repeated signals can't stretch the
// wait past the deadline. True can also mean an error or hang-up on the descriptor; the caller's
// next socket call finds that out.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, msLeft(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

std::string unixSocketOfAddress(const std::string& address) {
    std::size_t start = 0;
    // Entries are separated by semicolons, and pairs within an entry by commas. For
    // "tcp:host=x;unix:path=/run/a,guid=1" the first entry ends at 10 and is passed over; in the
    // second, key 5 and comma 16 cut out "path=/run/a", which returns "/run/a".
    while (start <= address.size()) {
        std::size_t end = address.find(';', start);
        if (end == std::string::npos)
            end = address.size();
        const std::string entry = address.substr(start, end - start);
        if (entry.rfind("unix:", 0) == 0) {
            std::size_t key = 5;
            while (key < entry.size()) {
                std::size_t comma = entry.find(',', key);
                if (comma == std::string::npos)
                    comma = entry.size();
                const std::string pair = entry.substr(key, comma - key);
                if (pair.rfind("path=", 0) == 0)
                    return unescape(pair.substr(5));
                if (pair.rfind("abstract=", 0) == 0)
                    return std::string(1, '\0') + unescape(pair.substr(9));
                key = comma + 1;
            }
        }
        start = end + 1;
    }
    return {};
}

SessionBusState probeBusSocket(const std::string& socketPath, int timeoutMs) {
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    // The size must stay below the array's, so that a zero byte of the cleared structure is left
    // to terminate a file path.
    if (socketPath.empty() || socketPath.size() >= sizeof(where.sun_path))
        return SessionBusState::Answers;
    std::memcpy(where.sun_path, socketPath.data(), socketPath.size());
    // A file path counts its terminating NUL, but in an abstract name an extra NUL would be part
    // of the name and address another socket. With sun_path at offset 2, "/run/a" gives 2 + 6 + 1
    // = 9.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socketPath.size() +
                                               (socketPath[0] == '\0' ? 0 : 1));
    const Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (fd.get() < 0)
        return SessionBusState::Answers;
    // One deadline covers connecting, sending and receiving, so the three waits together stay
    // within the timeout.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&where), length) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN)
            return SessionBusState::Absent;
        if (!waitFor(fd.get(), POLLOUT, deadline))
            return SessionBusState::Silent;
        // Writability only says that a pending connect is over; SO_ERROR says how it ended.
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &size);
        if (error != 0)
            return SessionBusState::Absent;
    }
    // The daemon answers the opening of the authentication (OK or REJECTED) as soon as it runs;
    // the connection is then dropped before it is a client of the bus.
    char uid[32];
    std::snprintf(uid, sizeof uid, "%u", static_cast<unsigned>(::getuid()));
    // The D-Bus protocol wants a single NUL byte ahead of the authentication. It is built by
    // count, since a string literal starting with NUL would be taken as empty.
    std::string hello(1, '\0');
    hello += "AUTH EXTERNAL ";
    // EXTERNAL takes the user id as the hex of its decimal digits: 1000 is sent as "31303030".
    for (const char* c = uid; *c; ++c) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(*c));
        hello += hex;
    }
    hello += "\r\n";
    std::size_t sent = 0;
    while (sent < hello.size()) {
        // Without MSG_NOSIGNAL, a peer that has closed the connection would raise SIGPIPE, which
        // by default kills the process; this way it is an ordinary error.
        const ssize_t n = ::send(fd.get(), hello.data() + sent, hello.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(fd.get(), POLLOUT, deadline))
                return SessionBusState::Silent;
        } else {
            return SessionBusState::Absent;
        }
    }
    if (!waitFor(fd.get(), POLLIN, deadline))
        return SessionBusState::Silent;
    char answer[64];
    // The content doesn't matter: one byte proves that the daemon runs. Zero means the peer closed
    // the connection without answering.
    const ssize_t n = ::recv(fd.get(), answer, sizeof answer, 0);
    return n > 0 ? SessionBusState::Answers : SessionBusState::Absent;
}

SessionBusState keepOffSilentSessionBus(int timeoutMs) {
    std::string socketPath;
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        // An address that is set but names no unix socket leaves the path empty; the runtime
        // directory is consulted only when the variable is unset.
        socketPath = unixSocketOfAddress(address);
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        // libdbus's own default when the variable is unset.
        const std::string bus = std::string(runtime) + "/bus";
        struct stat info {};
        if (::stat(bus.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            socketPath = bus;
    }
    if (socketPath.empty())
        return SessionBusState::Answers;
    const SessionBusState state = probeBusSocket(socketPath, timeoutMs);
    // Setting the variable also covers a socket found through the runtime directory, because a set
    // address takes precedence over that default.
    if (state == SessionBusState::Silent)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    return state;
}

} // namespace platform::qt
