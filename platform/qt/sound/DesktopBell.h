// SPDX-License-Identifier: MIT
#pragma once
// The desktop's default sound (libcanberra event "bell"), played on a worker thread with a bound wait.

#include <chrono>
#include <memory>
#include <string>

namespace platform::qt {

namespace detail {
struct BellState;
} // namespace detail

class DesktopBell {
public:
    /// `eventId` names the sound in the desktop's sound theme.
    explicit DesktopBell(std::string eventId = "bell");
    ~DesktopBell();
    DesktopBell(const DesktopBell&) = delete;
    DesktopBell& operator=(const DesktopBell&) = delete;

    /// Plays the bell and waits for its end, but no longer than `bound`. Returns at once where
    /// the theme has no bell, or while an earlier request still holds the worker (a stalled
    /// sound server can keep libcanberra busy for half a minute).
    void ring(std::chrono::milliseconds bound);

private:
    std::shared_ptr<detail::BellState> shared_;
};

} // namespace platform::qt
