// SPDX-License-Identifier: MIT
#pragma once
// A periodic timer on the user-interface thread.

#include "platform/components/TObject.h"

/// Ticks about every Interval ms; whole seconds are aligned to the wall clock, so a clock that
/// shows seconds never skips or repeats one. Missed ticks are not replayed.
class TTimer : public TObject {
public:
    virtual int Interval() const = 0;
    virtual void setInterval(int milliseconds) = 0;
    virtual bool Enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;

    TNotifyEvent OnTimer;
};
