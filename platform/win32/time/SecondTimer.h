// SPDX-License-Identifier: MIT
#pragma once
// A once-a-second timer that ticks on each wall-clock second's boundary.

#include <functional>
#include <windows.h>

namespace platform::win32 {

/// Ticks on the thread that made it (from its message loop) about every Interval ms. Each tick
/// is armed again from the wall clock for the next second boundary, so a clock showing seconds
/// never skips or repeats one and a new minute is seen as it starts; a handler that blocks
/// (speech) is followed by the next boundary, missed ticks are not replayed. Intervals that are
/// not whole seconds run freely.
///
/// The wait is a waitable timer that the application's loop watches: a high-resolution one
/// where the system has it (Windows 10 1803 and later), else an ordinary one whose last few ms
/// are waited at the multimedia timer's finest resolution, so the tick lands within a
/// millisecond or so of the boundary rather than a system timer tick (up to 15.6 ms) late. While
/// a loop of the system's own runs (the window menu, a move of the window), which knows nothing
/// of the application's loop, a thread timer a little behind it ticks instead. A change of the
/// system's time arms it afresh.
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
    static void CALLBACK backstopFired(HWND, UINT, UINT_PTR id, DWORD);
    void arm();
    void disarm();
    void signalled();
    void fire();

    HANDLE timer_ = nullptr;
    bool highResolution_ = false;
    bool approaching_ = false; ///< waiting the last ms at the finest resolution
    bool armed_ = false;       ///< the waitable timer is set and has not fired
    UINT_PTR backstop_ = 0;
    int interval_ = 1000;
    bool enabled_ = true;
};

} // namespace platform::win32
