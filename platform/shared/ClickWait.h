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
/// A press starts the wait unless one runs; a press during a running wait leaves it as it is.
/// The wait running out gives a Click. A double-click report cancels the wait and gives a
/// DoubleClick at once. What makes a double-click depends on the host:
/// - an XEmbed host delivers the mouse itself, and the toolkit reports a double-click only for
///   a second press of the same button: presses alone never make one;
/// - a StatusNotifierItem host never reports double-clicks but sends one activation per press:
///   a press within the double-click interval of the press before it, of the same button, is
///   the double-click, and activations within the interval after that one are part of it
///   (waybar sends three for one double-click).
/// A wait that ran out before a late double-click gives its Click first, so the time is said
/// and then the window opens.
class ClickWait {
public:
    enum class Event { Click, DoubleClick };
    enum class Button { Left, Right, Middle };
    /// Whether the tray host reports double-clicks itself (XEmbed, the Windows shell) or only sends
    /// one activation a press (StatusNotifierItem hosts).
    enum class Host { ReportsDoubleClicks, ActivationsOnly };
    using Events = std::vector<Event>;

    explicit ClickWait(std::int64_t waitMs = 400, std::int64_t doubleClickMs = 400);

    void setDoubleClickInterval(std::int64_t ms) { doubleClickMs_ = ms; }
    std::int64_t waitMs() const { return waitMs_; }

    /// A button was pressed on the icon of a host of the given kind.
    Events press(std::int64_t nowMs, Button button, Host host);
    /// The host reported a double-click.
    Events doubleClick(std::int64_t nowMs);
    /// The timer for deadline() ran out; gives the Click once the wait has fully passed.
    Events expire(std::int64_t nowMs);

    /// When the running wait ends; empty when no wait runs.
    std::optional<std::int64_t> deadline() const;

private:
    struct Press {
        std::int64_t at;
        Button button;
    };
    bool within(const std::optional<Press>& press, std::int64_t nowMs, Button button) const;
    void forgetPresses();

    std::int64_t waitMs_;
    std::int64_t doubleClickMs_;
    std::optional<std::int64_t> waitStart_; ///< the press that started the running wait
    std::optional<Press> lastPress_;        ///< the last press that was no double-click
    std::optional<Press> doublePress_;      ///< the activation taken as a double-click
};

} // namespace platform
