// SPDX-License-Identifier: MIT
#pragma once
// A check box whose every change of state, by the user or the program, raises OnClick.

#include "platform/components/TObject.h"

class TCheckBox : public TObject {
public:
    virtual bool Checked() const = 0;
    /// Raises OnClick, inside the call, when the state changes; the state it already has
    /// changes nothing and raises nothing.
    virtual void setChecked(bool checked) = 0;

    TNotifyEvent OnClick;
};
