// SPDX-License-Identifier: MIT
#pragma once
// A once-a-second timer that ticks just after each wall-clock second begins.

#include <functional>
#include <windows.h>

namespace platform::win32 {

/// Ticks on the thread that made it (from its message loop) about every Interval ms. Each tick
/// is armed again from the wall clock for the next second boundary (plus a few ms), so a clock
/// showing seconds never skips or repeats one and a new minute is seen just after it starts;
/// a handler that blocks (speech) is followed by the next boundary, missed ticks are not
/// replayed. Intervals that are not whole seconds run freely.
class SecondTimer {
public:
    SecondTimer();
    ~SecondTimer();
    SecondTimer(const SecondTimer&) = delete;
    SecondTimer& operator=(const SecondTimer&) = delete;

    int Interval() const { return interval_; }
    void setInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    std::function<void()> OnTimer;

private:
    static void CALLBACK timerProc(HWND, UINT, UINT_PTR id, DWORD);
    void arm();
    void fire();

    UINT_PTR id_ = 0;
    int interval_ = 1000;
    bool enabled_ = true;
};

} // namespace platform::win32
