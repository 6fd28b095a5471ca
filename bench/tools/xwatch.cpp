// SPDX-License-Identifier: MIT
// Watches X windows for the benchmarks, with timestamps taken as each change arrives.
//
//   xwatch title WINDOW SECONDS [--poll-ms 10]
//       Follows WINDOW's _NET_WM_NAME for SECONDS, both from its PropertyNotify events and by
//       reading it about every --poll-ms (0.3 % less) on a second connection. The time shown in the title
//       (its last H:MM:SS) is compared with the local wall clock at the moment each new value was seen.
//       Prints one line per change:
//           event|poll EPOCH_MS DELAY_MS TITLE
//       and one summary line per source:
//           event|poll changes N skipped S repeated R p50 P p95 Q max M
//       DELAY_MS is how long after the start of the shown second the value was seen; skipped
//       counts the seconds that were never shown, repeated the times a second was shown again.
//   xwatch dock PANEL TIMEOUT_S -- PROGRAM [ARG...]
//       Starts PROGRAM and waits until a window of its process (_NET_WM_PID) is mapped inside
//       PANEL (a tray host's window), then stops it with SIGTERM (SIGKILL after 5 s) and waits
//       until its window has left PANEL. Prints:
//           dock pid PID child_ms C mapped_ms M
//       C: from just before the exec to the window becoming a descendant of PANEL; M: to the
//       window being mapped there (viewable). Exit status 1 when it does not dock in time.
//   xwatch open PID TITLE_PREFIX SETTLE_S TIMEOUT_S -- TRIGGER [ARG...]
//       Runs TRIGGER (a double-click on the tray icon, say) and waits until a top-level window of
//       process PID whose _NET_WM_NAME begins with TITLE_PREFIX is mapped (viewable); then reads
//       the window's pixels back over and over until they have not changed for SETTLE_S. Prints:
//           open trigger_ms T mapped_ms M drawn_ms D polls N
//       all from just before the exec of TRIGGER: T to its exit, M to the window being mapped,
//       D to the first read-back from which its content stayed as it finally was (the window
//       drawn, focus frame included). Exit status 1 when no such window is drawn in time.
//   xwatch pixel WINDOW X Y
//       Prints the colour of one pixel of WINDOW as RRGGBB (a 24-bit TrueColor screen), e.g. to
//       see whether a control has changed its state.
//
// Exit status: 0 on success, 1 on failure, 2 on a usage error.

#include "tests/tools/measure.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

int usage() {
    std::fputs("usage: xwatch title WINDOW SECONDS [--poll-ms N]\n"
               "       xwatch dock PANEL TIMEOUT_S -- PROGRAM [ARG...]\n"
               "       xwatch open PID TITLE_PREFIX SETTLE_S TIMEOUT_S -- TRIGGER [ARG...]\n"
               "       xwatch pixel WINDOW X Y\n",
               stderr);
    return 2;
}

std::int64_t nowNs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

using measure::number;
using measure::percentile;

std::optional<xcb_window_t> windowId(const char* text) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (end == text || *end != '\0' || value == 0 || value > 0xffffffffUL)
        return std::nullopt;
    return static_cast<xcb_window_t>(value);
}

xcb_atom_t atom(xcb_connection_t* c, std::string_view name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

std::optional<std::string> stringProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    auto cookie = xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                      static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

std::optional<std::uint32_t> cardinalProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    auto cookie = xcb_get_property(c, 0, w, property, XCB_ATOM_CARDINAL, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    std::optional<std::uint32_t> value;
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}

// ---- title ----

// Seconds of the day in the last H:MM:SS of `title`.
std::optional<int> shownSecond(const std::string& title) {
    const auto colon = title.rfind(':');
    if (colon == std::string::npos || colon < 4)
        return std::nullopt;
    int h = 0;
    int m = 0;
    int s = 0;
    // Back up over "HH:MM" in front of the last colon.
    std::size_t start = title.rfind(':', colon - 1);
    if (start == std::string::npos || start < 1)
        return std::nullopt;
    --start;
    while (start > 0 && title[start - 1] >= '0' && title[start - 1] <= '9')
        --start;
    if (std::sscanf(title.c_str() + start, "%d:%d:%d", &h, &m, &s) != 3)
        return std::nullopt;
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 60)
        return std::nullopt;
    return h * 3600 + m * 60 + s;
}

double localSecondOfDay(std::int64_t epochNs) {
    const time_t secs = static_cast<time_t>(epochNs / 1000000000);
    tm local{};
    localtime_r(&secs, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           static_cast<double>(epochNs % 1000000000) / 1e9;
}

// One way of seeing the title: its changes, in order.
class TitleLog {
public:
    explicit TitleLog(const char* source) : source_(source) {}

    void seen(const std::string& title, std::int64_t epochNs) {
        if (title == last_)
            return;
        last_ = title;
        const auto shown = shownSecond(title);
        if (!shown)
            return;
        double delay = localSecondOfDay(epochNs) - *shown;
        if (delay < -43200.0)
            delay += 86400.0;
        else if (delay >= 43200.0)
            delay -= 86400.0;
        std::printf("%s %lld %.2f %s\n", source_, static_cast<long long>(epochNs / 1000000), delay * 1000.0,
                    title.c_str());
        if (previous_) {
            int step = *shown - *previous_;
            if (step < -43200)
                step += 86400;
            if (step > 1)
                skipped_ += step - 1;
            else if (step <= 0)
                ++repeated_;
            // The first value may have been set long before we looked.
            delays_.push_back(delay * 1000.0);
        }
        previous_ = shown;
    }

    void summary() const {
        std::printf("%s changes %zu skipped %d repeated %d p50 %.2f p95 %.2f max %.2f\n", source_,
                    delays_.size(), skipped_, repeated_, percentile(delays_, 0.5), percentile(delays_, 0.95),
                    delays_.empty() ? 0.0 : *std::max_element(delays_.begin(), delays_.end()));
    }

private:
    const char* source_;
    std::string last_;
    std::optional<int> previous_;
    std::vector<double> delays_;
    int skipped_ = 0;
    int repeated_ = 0;
};

int title(int argc, char** argv) {
    if (argc < 2)
        return usage();
    const auto window = windowId(argv[0]);
    const auto seconds = number(argv[1]);
    double pollMs = 10.0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--poll-ms") == 0 && i + 1 < argc) {
            const auto n = number(argv[++i]);
            if (!n || *n < 1.0)
                return usage();
            pollMs = *n;
        } else {
            return usage();
        }
    }
    if (!window || !seconds || *seconds <= 0.0)
        return usage();

    // Events and polls on separate connections, so neither waits behind the other's replies.
    xcb_connection_t* events = xcb_connect(nullptr, nullptr);
    xcb_connection_t* reads = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(events) || xcb_connection_has_error(reads)) {
        std::fputs("xwatch: cannot open the display\n", stderr);
        return 1;
    }
    const xcb_atom_t netWmName = atom(events, "_NET_WM_NAME");
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    auto check = xcb_change_window_attributes_checked(events, *window, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(events, check)) {
        std::fprintf(stderr, "xwatch: no window 0x%x\n", *window);
        std::free(error);
        return 1;
    }

    TitleLog byEvent("event");
    TitleLog byPoll("poll");
    // A period a little off the round value walks the polls' phase across the second; an exact
    // one would read every second at the same offset and report that offset as the delay.
    const std::int64_t pollNs = static_cast<std::int64_t>(pollMs * 0.997 * 1e6);
    const std::int64_t end = nowNs(CLOCK_MONOTONIC) + static_cast<std::int64_t>(*seconds * 1e9);
    std::int64_t nextPoll = nowNs(CLOCK_MONOTONIC);
    if (const auto initial = stringProperty(events, *window, netWmName))
        byEvent.seen(*initial, nowNs(CLOCK_REALTIME));
    bool gone = false;
    while (!gone) {
        const std::int64_t now = nowNs(CLOCK_MONOTONIC);
        if (now >= end)
            break;
        if (now >= nextPoll) {
            const auto value = stringProperty(reads, *window, netWmName);
            if (!value) {
                gone = true;
                break;
            }
            byPoll.seen(*value, nowNs(CLOCK_REALTIME));
            while (nextPoll <= now)
                nextPoll += pollNs;
            continue;
        }
        pollfd fd{xcb_get_file_descriptor(events), POLLIN, 0};
        const auto waitMs = static_cast<int>((std::min(nextPoll, end) - now + 999999) / 1000000);
        if (xcb_poll_for_queued_event(events) == nullptr && poll(&fd, 1, waitMs) < 0 && errno != EINTR)
            break;
        while (xcb_generic_event_t* event = xcb_poll_for_event(events)) {
            const std::int64_t arrived = nowNs(CLOCK_REALTIME);
            const auto type = event->response_type & 0x7f;
            if (type == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (notify->atom == netWmName) {
                    if (const auto value = stringProperty(events, *window, netWmName))
                        byEvent.seen(*value, arrived);
                }
            } else if (type == XCB_DESTROY_NOTIFY) {
                gone = true;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(events) || xcb_connection_has_error(reads))
            break;
    }
    byEvent.summary();
    byPoll.summary();
    xcb_disconnect(events);
    xcb_disconnect(reads);
    return gone ? 1 : 0;
}

// ---- dock ----

struct Found {
    bool inside = false;
    bool mapped = false;
};

// Looks for a window of `pid` among the descendants of `root`, subscribing to each one's
// children on the way so that the next change wakes us up.
Found findPidWindow(xcb_connection_t* c, xcb_window_t root, std::uint32_t pid, xcb_atom_t netWmPid) {
    Found found;
    std::vector<xcb_window_t> pending{root};
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    while (!pending.empty()) {
        const xcb_window_t w = pending.back();
        pending.pop_back();
        xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree)
            continue;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        for (int i = 0; i < count; ++i) {
            const xcb_window_t child = children[i];
            if (cardinalProperty(c, child, netWmPid) == pid) {
                found.inside = true;
                xcb_get_window_attributes_reply_t* attrs =
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, child), nullptr);
                if (attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE)
                    found.mapped = true;
                std::free(attrs);
            }
            pending.push_back(child);
        }
        std::free(tree);
    }
    return found;
}

// Waits for the next X event or `timeoutMs`, and drops whatever arrived.
void waitForChange(xcb_connection_t* c, int timeoutMs) {
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    if (xcb_generic_event_t* queued = xcb_poll_for_queued_event(c)) {
        std::free(queued);
    } else {
        poll(&fd, 1, timeoutMs);
    }
    while (xcb_generic_event_t* event = xcb_poll_for_event(c))
        std::free(event);
}

volatile sig_atomic_t startedChild = 0;

// Interrupted while waiting: the program we started must not outlive us.
void stopChildAndExit(int) {
    if (startedChild > 0) {
        kill(static_cast<pid_t>(startedChild), SIGTERM);
        waitpid(static_cast<pid_t>(startedChild), nullptr, 0);
    }
    _exit(1);
}

bool exited(pid_t pid, std::int64_t deadlineNs) {
    while (nowNs(CLOCK_MONOTONIC) < deadlineNs) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        usleep(5000);
    }
    return false;
}

int dock(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[2], "--") != 0)
        return usage();
    const auto panel = windowId(argv[0]);
    const auto timeout = number(argv[1]);
    if (!panel || !timeout || *timeout <= 0.0)
        return usage();

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("xwatch: cannot open the display\n", stderr);
        return 1;
    }
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");
    // Subscribed before the start, so no change inside the panel is missed.
    findPidWindow(c, *panel, 0, netWmPid);
    xcb_flush(c);

    const std::int64_t start = nowNs(CLOCK_MONOTONIC);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("xwatch: fork");
        return 1;
    }
    if (pid == 0) {
        execvp(argv[3], argv + 3);
        std::perror("xwatch: exec");
        _exit(127);
    }
    startedChild = pid;
    std::signal(SIGINT, stopChildAndExit);
    std::signal(SIGTERM, stopChildAndExit);

    const std::int64_t deadline = start + static_cast<std::int64_t>(*timeout * 1e9);
    std::int64_t childAt = 0;
    std::int64_t mappedAt = 0;
    while (nowNs(CLOCK_MONOTONIC) < deadline) {
        const Found found = findPidWindow(c, *panel, static_cast<std::uint32_t>(pid), netWmPid);
        const std::int64_t now = nowNs(CLOCK_MONOTONIC);
        if (found.inside && childAt == 0)
            childAt = now;
        if (found.mapped) {
            mappedAt = now;
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "xwatch: %s exited before it docked\n", argv[3]);
            return 1;
        }
        // Events wake us at once; the timeout covers a property set after the map.
        waitForChange(c, 20);
    }

    kill(pid, SIGTERM);
    if (!exited(pid, nowNs(CLOCK_MONOTONIC) + 5000000000)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // The next start must find the panel empty of this icon.
    const std::int64_t leaveBy = nowNs(CLOCK_MONOTONIC) + 5000000000;
    while (findPidWindow(c, *panel, static_cast<std::uint32_t>(pid), netWmPid).inside &&
           nowNs(CLOCK_MONOTONIC) < leaveBy)
        waitForChange(c, 5);
    xcb_disconnect(c);
    if (mappedAt == 0) {
        std::fprintf(stderr, "xwatch: no window of pid %d docked within %.1f s\n", pid, *timeout);
        return 1;
    }
    std::printf("dock pid %d child_ms %.2f mapped_ms %.2f\n", pid, static_cast<double>(childAt - start) / 1e6,
                static_cast<double>(mappedAt - start) / 1e6);
    return 0;
}

// ---- open ----

// The viewable window of `pid` whose title begins with `prefix`, among the descendants of
// `root` (a window manager puts it into a frame), subscribing to each one's children on the way.
std::optional<xcb_window_t> findTitledWindow(xcb_connection_t* c, xcb_window_t root, std::uint32_t pid,
                                             std::string_view prefix, xcb_atom_t netWmPid,
                                             xcb_atom_t netWmName) {
    std::vector<xcb_window_t> pending{root};
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    while (!pending.empty()) {
        const xcb_window_t w = pending.back();
        pending.pop_back();
        xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree)
            continue;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        std::optional<xcb_window_t> found;
        for (int i = 0; i < count && !found; ++i) {
            const xcb_window_t child = children[i];
            if (cardinalProperty(c, child, netWmPid) == pid) {
                const auto name = stringProperty(c, child, netWmName);
                xcb_get_window_attributes_reply_t* attrs =
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, child), nullptr);
                if (name && name->starts_with(prefix) && attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE)
                    found = child;
                std::free(attrs);
            }
            pending.push_back(child);
        }
        std::free(tree);
        if (found)
            return found;
    }
    return std::nullopt;
}

// FNV-1a of the window's whole content; nullopt when it cannot be read (not viewable).
std::optional<std::uint64_t> contentHash(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!geometry)
        return std::nullopt;
    const auto width = geometry->width;
    const auto height = geometry->height;
    std::free(geometry);
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, width, height, 0xffffffff), nullptr);
    if (!image)
        return std::nullopt;
    std::uint64_t hash = 1469598103934665603ULL;
    const std::uint8_t* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    for (int i = 0; i < length; ++i)
        hash = (hash ^ data[i]) * 1099511628211ULL;
    std::free(image);
    return hash;
}

int openWindow(int argc, char** argv) {
    if (argc < 6 || std::strcmp(argv[4], "--") != 0)
        return usage();
    const auto pid = number(argv[0]);
    const std::string_view prefix = argv[1];
    const auto settle = number(argv[2]);
    const auto timeout = number(argv[3]);
    if (!pid || *pid < 1.0 || !settle || *settle <= 0.0 || !timeout || *timeout <= 0.0)
        return usage();

    // Pixels are read on a connection of their own, so no reply waits behind the events.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_connection_t* reads = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) || xcb_connection_has_error(reads)) {
        std::fputs("xwatch: cannot open the display\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    const auto program = static_cast<std::uint32_t>(*pid);
    if (findTitledWindow(c, root, program, prefix, netWmPid, netWmName)) {
        std::fputs("xwatch: the window is open already\n", stderr);
        return 1;
    }
    xcb_flush(c);

    // The trigger holds the write end of a pipe: its exit shows as the end of the pipe at once.
    int exitPipe[2];
    if (pipe2(exitPipe, O_CLOEXEC) != 0) {
        std::perror("xwatch: pipe");
        return 1;
    }
    const std::int64_t start = nowNs(CLOCK_MONOTONIC);
    const pid_t trigger = fork();
    if (trigger < 0) {
        std::perror("xwatch: fork");
        return 1;
    }
    if (trigger == 0) {
        fcntl(exitPipe[1], F_SETFD, 0);
        execvp(argv[5], argv + 5);
        std::perror("xwatch: exec");
        _exit(127);
    }
    close(exitPipe[1]);
    const std::int64_t deadline = start + static_cast<std::int64_t>(*timeout * 1e9);
    std::int64_t triggerDone = 0;
    auto seeTrigger = [&](int timeoutMs) {
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {exitPipe[0], POLLIN, 0}};
        // Once the trigger is done, its pipe stays at its end: only the display is waited on.
        const nfds_t count = triggerDone == 0 ? 2 : 1;
        if (poll(fds, count, timeoutMs) > 0 && count == 2 && (fds[1].revents & (POLLIN | POLLHUP)))
            triggerDone = nowNs(CLOCK_MONOTONIC);
        while (xcb_generic_event_t* event = xcb_poll_for_event(c))
            std::free(event);
    };

    xcb_window_t window = XCB_WINDOW_NONE;
    std::int64_t mappedAt = 0;
    while (window == XCB_WINDOW_NONE && nowNs(CLOCK_MONOTONIC) < deadline) {
        window = findTitledWindow(c, root, program, prefix, netWmPid, netWmName).value_or(XCB_WINDOW_NONE);
        if (window != XCB_WINDOW_NONE)
            mappedAt = nowNs(CLOCK_MONOTONIC);
        else
            seeTrigger(2);
    }

    // The content is final once it has stood still for SETTLE_S.
    const auto settleNs = static_cast<std::int64_t>(*settle * 1e9);
    std::optional<std::uint64_t> last;
    std::int64_t lastChange = 0;
    long polls = 0;
    while (window != XCB_WINDOW_NONE) {
        // A pause between the reads leaves the X server to the program being timed.
        seeTrigger(1);
        const std::int64_t now = nowNs(CLOCK_MONOTONIC);
        const auto hash = contentHash(reads, window);
        ++polls;
        if (hash != last) {
            last = hash;
            lastChange = now;
        } else if (hash && now - lastChange >= settleNs) {
            break;
        }
        if (now >= deadline) {
            std::fputs("xwatch: the window's content never settled\n", stderr);
            window = XCB_WINDOW_NONE;
        }
    }
    while (triggerDone == 0 && nowNs(CLOCK_MONOTONIC) < deadline)
        seeTrigger(100);
    close(exitPipe[0]);
    waitpid(trigger, nullptr, 0);
    xcb_disconnect(reads);
    xcb_disconnect(c);
    if (window == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "xwatch: no window of pid %u titled \"%.*s...\" drawn within %.1f s\n", program,
                     static_cast<int>(prefix.size()), prefix.data(), *timeout);
        return 1;
    }
    std::printf("open trigger_ms %.2f mapped_ms %.2f drawn_ms %.2f polls %ld\n",
                static_cast<double>(triggerDone - start) / 1e6, static_cast<double>(mappedAt - start) / 1e6,
                static_cast<double>(lastChange - start) / 1e6, polls);
    return 0;
}

// ---- pixel ----

int pixel(int argc, char** argv) {
    if (argc != 3)
        return usage();
    const auto window = windowId(argv[0]);
    const auto x = number(argv[1]);
    const auto y = number(argv[2]);
    if (!window || !x || !y || *x < 0.0 || *y < 0.0 || *x > 32767.0 || *y > 32767.0)
        return usage();
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("xwatch: cannot open the display\n", stderr);
        return 1;
    }
    auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, *window, static_cast<std::int16_t>(*x),
                                static_cast<std::int16_t>(*y), 1, 1, 0xffffffff);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
    int status = 1;
    if (reply && reply->depth >= 24 && xcb_get_image_data_length(reply) >= 4) {
        // A 32 bits-per-pixel little-endian image: blue, green, red, unused.
        const std::uint8_t* data = xcb_get_image_data(reply);
        std::printf("%02x%02x%02x\n", data[2], data[1], data[0]);
        status = 0;
    } else {
        std::fputs("xwatch: cannot read that pixel\n", stderr);
    }
    std::free(reply);
    xcb_disconnect(c);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    const std::string_view command = argv[1];
    if (command == "title")
        return title(argc - 2, argv + 2);
    if (command == "dock")
        return dock(argc - 2, argv + 2);
    if (command == "open")
        return openWindow(argc - 2, argv + 2);
    if (command == "pixel")
        return pixel(argc - 2, argv + 2);
    return usage();
}
