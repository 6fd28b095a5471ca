// SPDX-License-Identifier: MIT
#include "platform/shared/ClickWait.h"

namespace platform {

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

ClickWait::Events ClickWait::press(std::int64_t nowMs) {
    // A wait whose timer has not come round yet (the thread was busy) still ends first.
    Events events = expire(nowMs);
    doublePress_.reset();
    if (firstPress_ && nowMs - *firstPress_ <= doubleClickMs_) {
        waitStart_.reset();
        firstPress_.reset();
        doublePress_ = nowMs;
        events.push_back(Event::DoubleClick);
        return events;
    }
    if (!waitStart_) {
        waitStart_ = nowMs;
        firstPress_ = nowMs;
    }
    return events;
}

ClickWait::Events ClickWait::doubleClick(std::int64_t nowMs) {
    if (doublePress_) {
        const bool samePress = nowMs - *doublePress_ <= doubleClickMs_;
        doublePress_.reset();
        if (samePress)
            return {};
    }
    Events events = expire(nowMs);
    waitStart_.reset();
    firstPress_.reset();
    events.push_back(Event::DoubleClick);
    return events;
}

} // namespace platform
