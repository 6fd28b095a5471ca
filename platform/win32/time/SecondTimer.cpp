// SPDX-License-Identifier: MIT
#include "platform/win32/time/SecondTimer.h"

#include "platform/shared/SecondBoundary.h"

#include <map>

namespace platform::win32 {
namespace {

// Thread timers (no window) are told apart by id only.
std::map<UINT_PTR, SecondTimer*>& timers() {
    static std::map<UINT_PTR, SecondTimer*> all;
    return all;
}

// The clock's whole millisecond: the moment it stands for is at or before now, so a delay counted
// from it never lands before the boundary.
long usIntoSecond() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now.wMilliseconds * 1000L;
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

void SecondTimer::arm() {
    if (id_) {
        KillTimer(nullptr, id_);
        timers().erase(id_);
        id_ = 0;
    }
    if (!enabled_ || interval_ <= 0)
        return;
    id_ = SetTimer(nullptr, 0, static_cast<UINT>(seconds::delayToNextTick(usIntoSecond(), interval_)),
                   &SecondTimer::timerProc);
    if (id_)
        timers()[id_] = this;
}

void CALLBACK SecondTimer::timerProc(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = timers().find(id);
    if (found != timers().end())
        found->second->fire();
}

void SecondTimer::fire() {
    if (seconds::tickIsEarly(usIntoSecond(), interval_)) {
        arm();
        return;
    }
    if (OnTimer)
        OnTimer();
    // Armed after the handler: one that blocked is followed by the next boundary.
    arm();
}

} // namespace platform::win32
