// SPDX-License-Identifier: MIT
#pragma once
// The timer component on Windows, over the second-aligned SecondTimer.

#include "platform/components/TTimer.h"
#include "platform/win32/time/SecondTimer.h"

namespace platform::win32 {

/// Ticks from the message loop; whole seconds land just after the wall clock's.
class Timer final : public TTimer {
public:
    Timer() {
        timer_.OnTimer = [this] { raiseEvent(OnTimer, this); };
    }

    int Interval() const override { return timer_.Interval(); }
    void setInterval(int milliseconds) override { timer_.setInterval(milliseconds); }
    bool Enabled() const override { return timer_.Enabled(); }
    void setEnabled(bool enabled) override { timer_.setEnabled(enabled); }

private:
    SecondTimer timer_;
};

} // namespace platform::win32
