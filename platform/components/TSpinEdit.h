// SPDX-License-Identifier: MIT
#pragma once
// A whole-number spin edit whose value is read from its text (rules in platform/shared/SpinEditRules.h).

#include "platform/components/TObject.h"

class TSpinEdit : public TObject {
public:
    virtual int MinValue() const = 0;
    virtual int MaxValue() const = 0;

    /// The number the text spells, held within MinValue..MaxValue; MinValue when it spells none.
    virtual int Value() const = 0;
    /// Writes `value`, held within the range, as the text.
    virtual void setValue(int value) = 0;

    /// Every change of the text, whatever made it.
    TNotifyEvent OnChange;
    /// A click in the text part (not on the arrows).
    TNotifyEvent OnClick;
};
