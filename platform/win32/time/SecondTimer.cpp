// SPDX-License-Identifier: MIT
#include "platform/win32/time/SecondTimer.h"

#include <map>

namespace platform::win32 {
namespace {

// Land a little after the boundary so that the clock already reads the new second.
constexpr int kBoundaryLeadMs = 2;
// SetTimer's resolution is the system tick (10-16 ms): a tick that comes back within this of
// the boundary is early, and waits for the rest.
constexpr int kEarlyToleranceMs = 50;

// Thread timers (no window) are told apart by id only.
std::map<UINT_PTR, SecondTimer*>& timers() {
    static std::map<UINT_PTR, SecondTimer*> all;
    return all;
}

int msIntoSecond() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now.wMilliseconds;
}

} // namespace

SecondTimer::SecondTimer() {
    arm();
}

SecondTimer::~SecondTimer() {
    if (id_) {
        KillTimer(nullptr, id_);
        timers().erase(id_);
    }
}

void SecondTimer::setInterval(int milliseconds) {
    interval_ = milliseconds;
    arm();
}

void SecondTimer::setEnabled(bool enabled) {
    enabled_ = enabled;
    arm();
}

UINT SecondTimer::delayToNextTick(int intoSecond, int intervalMs) {
    if (intervalMs <= 0)
        return 0;
    if (intervalMs % 1000 != 0)
        return static_cast<UINT>(intervalMs);
    return static_cast<UINT>(1000 - intoSecond + (intervalMs - 1000) + kBoundaryLeadMs);
}

void SecondTimer::arm() {
    if (id_) {
        KillTimer(nullptr, id_);
        timers().erase(id_);
        id_ = 0;
    }
    if (!enabled_ || interval_ <= 0)
        return;
    id_ = SetTimer(nullptr, 0, delayToNextTick(msIntoSecond(), interval_), &SecondTimer::timerProc);
    if (id_)
        timers()[id_] = this;
}

void CALLBACK SecondTimer::timerProc(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = timers().find(id);
    if (found != timers().end())
        found->second->fire();
}

void SecondTimer::fire() {
    if (interval_ % 1000 == 0 && msIntoSecond() >= 1000 - kEarlyToleranceMs) {
        arm();
        return;
    }
    if (OnTimer)
        OnTimer();
    // Armed after the handler: one that blocked is followed by the next boundary.
    arm();
}

} // namespace platform::win32
