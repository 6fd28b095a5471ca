// SPDX-License-Identifier: MIT
#include "platform/win32/time/SecondTimer.h"

#include "platform/shared/SecondBoundary.h"
#include "platform/win32/app/Application.h"

#include <map>
// These need windows.h before them.
#include <mmsystem.h>

namespace platform::win32 {
namespace {

// Newer than the headers of the oldest Windows the program is built for.
constexpr DWORD kHighResolutionTimer = 0x2; // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
// An ordinary timer wakes this long before the boundary; the rest is waited at 1 ms resolution.
constexpr long long kApproachUs = 20000;
// Just past the boundary, so that a timer a hair ahead of the wall clock does not come early.
constexpr long long kLandAfterUs = 200;
// The thread timer that ticks when the loop cannot: behind the boundary by more than the
// ordinary timer's lateness, so that it never comes first while the loop runs.
constexpr UINT kBackstopLateMs = 40;

// Thread timers (no window) are told apart by id only.
std::map<UINT_PTR, SecondTimer*>& backstops() {
    static std::map<UINT_PTR, SecondTimer*> all;
    return all;
}

// The wall clock's microseconds into its second, read as finely as the system keeps it. A second
// of UTC begins where a second of local time does.
long usIntoSecond() {
    using PreciseFn = void(WINAPI*)(FILETIME*);
    static const auto precise = reinterpret_cast<PreciseFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
    FILETIME now{};
    if (precise)
        precise(&now);
    else
        GetSystemTimeAsFileTime(&now);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<long>(ticks / 10 % 1000000);
}

// A relative due time of `us` microseconds, in the timer's 100 ns units.
LARGE_INTEGER dueIn(long long us) {
    LARGE_INTEGER due{};
    due.QuadPart = -10 * (us > 0 ? us : 1);
    return due;
}

} // namespace

SecondTimer::SecondTimer() {
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
    highResolution_ = timer_ != nullptr;
    if (!timer_)
        timer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    if (timer_)
        application().watch(timer_, [this] { signalled(); });
    // A timer counts time as it passes; the wall clock's boundaries may have moved.
    application().addTimeListener(this, [this] { arm(); });
    application().addModalListener(this, [this] { arm(); });
    arm();
}

SecondTimer::~SecondTimer() {
    disarm();
    application().removeTimeListener(this);
    application().removeModalListener(this);
    if (timer_) {
        application().unwatch(timer_);
        CloseHandle(timer_);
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

void SecondTimer::disarm() {
    if (timer_ && armed_) {
        CancelWaitableTimer(timer_);
        // Cancelling leaves a timer that came due (while a modal loop ticked instead) signalled:
        // taken here, so the loop does not tick that second again.
        WaitForSingleObject(timer_, 0);
    }
    armed_ = false;
    if (approaching_) {
        timeEndPeriod(1);
        approaching_ = false;
    }
    if (backstop_) {
        KillTimer(nullptr, backstop_);
        backstops().erase(backstop_);
        backstop_ = 0;
    }
}

void SecondTimer::arm() {
    disarm();
    if (!enabled_ || interval_ <= 0)
        return;
    const long long us = seconds::usToNextTick(usIntoSecond(), interval_) + kLandAfterUs;
    if (timer_) {
        const bool approach = !highResolution_ && us > kApproachUs;
        const LARGE_INTEGER due = dueIn(approach ? us - kApproachUs : us);
        if (!approach && !highResolution_) {
            timeBeginPeriod(1);
            approaching_ = true;
        }
        armed_ = SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) != FALSE;
    }
    // Only while a loop of the system's own runs (or where there is no waitable timer): a thread
    // timer of its own would wake the program once more every second.
    if (!armed_ || application().inModalLoop()) {
        backstop_ =
            SetTimer(nullptr, 0, static_cast<UINT>((us + 999) / 1000) + (armed_ ? kBackstopLateMs : 0),
                     &SecondTimer::backstopFired);
        if (backstop_)
            backstops()[backstop_] = this;
    }
}

void SecondTimer::signalled() {
    const long now = usIntoSecond();
    if (!highResolution_ && !approaching_ && seconds::tickIsEarly(now, interval_)) {
        // Near the boundary now: the rest at the finest resolution.
        timeBeginPeriod(1);
        approaching_ = true;
        const LARGE_INTEGER due = dueIn(seconds::usToNextTick(now, interval_) + kLandAfterUs);
        armed_ = SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) != FALSE;
        return;
    }
    // A one-shot timer that has fired needs no cancelling.
    armed_ = false;
    fire();
}

void CALLBACK SecondTimer::backstopFired(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = backstops().find(id);
    if (found == backstops().end()) {
        KillTimer(nullptr, id);
        return;
    }
    found->second->fire();
}

void SecondTimer::fire() {
    disarm();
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
