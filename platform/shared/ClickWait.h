// SPDX-License-Identifier: MIT
#pragma once
// Tells a single click on the tray icon from a double-click, from the times presses are handled.

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

/// The click wait of the tray icon, free of any timer: the caller reports each press and each
/// double-click the tray host sends, with the time it handles them, arms a timer for deadline()
/// and calls expire() when it runs out. Every call returns the events to raise, in order.
///
/// A press starts the wait unless one runs; the wait running out gives a Click. A double-click
/// report cancels the wait and gives a DoubleClick at once. Hosts that never report double-clicks
/// (StatusNotifierItem) send two presses instead: a press within the double-click interval of
/// the press that started the last wait is itself the double-click, and the report that an
/// XEmbed host sends right after that same press is then swallowed. A wait that ran out before
/// a late double-click gives its Click first, so the time is said and then the window opens.
class ClickWait {
public:
    enum class Event { Click, DoubleClick };
    using Events = std::vector<Event>;

    explicit ClickWait(std::int64_t waitMs = 400, std::int64_t doubleClickMs = 400);

    void setDoubleClickInterval(std::int64_t ms) { doubleClickMs_ = ms; }
    std::int64_t waitMs() const { return waitMs_; }

    /// A button was pressed on the icon (left, right or middle).
    Events press(std::int64_t nowMs);
    /// The host reported a double-click.
    Events doubleClick(std::int64_t nowMs);
    /// The timer for deadline() ran out; gives the Click once the wait has fully passed.
    Events expire(std::int64_t nowMs);

    /// When the running wait ends; empty when no wait runs.
    std::optional<std::int64_t> deadline() const;

private:
    std::int64_t waitMs_;
    std::int64_t doubleClickMs_;
    std::optional<std::int64_t> waitStart_;   ///< the press that started the running wait
    std::optional<std::int64_t> firstPress_;  ///< the press that started the last wait, run out or not
    std::optional<std::int64_t> doublePress_; ///< a press taken as a double-click, whose report may follow
};

} // namespace platform
