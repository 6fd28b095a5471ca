// SPDX-License-Identifier: MIT
#include "platform/shared/ClickWait.h"

namespace platform {

// Turns press times into click events without owning a timer. press() and doubleClick() both run
// expire() first, so an overdue Click comes ahead of what the new input yields. waitStart_ alone
// decides the Click; lastPress_ and doublePress_ are consulted only for hosts that send bare
// activations.
ClickWait::ClickWait(std::int64_t waitMs, std::int64_t doubleClickMs)
    : waitMs_(waitMs), doubleClickMs_(doubleClickMs) {}

std::optional<std::int64_t> ClickWait::deadline() const {
    if (!waitStart_)
        return std::nullopt;
    return *waitStart_ + waitMs_;
}

ClickWait::Events ClickWait::expire(std::int64_t nowMs) {
    if (!waitStart_ || nowMs < *waitStart_ + waitMs_)
        return {};
    waitStart_.reset();
    return {Event::Click};
}

bool ClickWait::within(const std::optional<Press>& press, std::int64_t nowMs, Button button) const {
    return press && press->button == button && nowMs - press->at <= doubleClickMs_;
}

void ClickWait::forgetPresses() {
    waitStart_.reset();
    lastPress_.reset();
    doublePress_.reset();
}

ClickWait::Events ClickWait::press(std::int64_t nowMs, Button button, Host host) {
    // A wait whose timer has not come round yet (the thread was busy) still ends first.
    Events events = expire(nowMs);
    if (host == Host::ActivationsOnly) {
        // With both intervals at 400, activations at 0, 150 and 300 ms give one DoubleClick at
        // 150; the third matches doublePress_ and adds nothing.
        if (within(doublePress_, nowMs, button))
            return events;
        doublePress_.reset();
        if (within(lastPress_, nowMs, button)) {
            forgetPresses();
            // Must follow forgetPresses(), which clears doublePress_ as well.
            doublePress_ = Press{nowMs, button};
            events.push_back(Event::DoubleClick);
            return events;
        }
    }
    lastPress_ = Press{nowMs, button};
    if (!waitStart_)
        waitStart_ = nowMs;
    return events;
}

ClickWait::Events ClickWait::doubleClick(std::int64_t nowMs) {
    Events events = expire(nowMs);
    forgetPresses();
    events.push_back(Event::DoubleClick);
    return events;
}

} // namespace platform
