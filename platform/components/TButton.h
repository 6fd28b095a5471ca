// SPDX-License-Identifier: MIT
#pragma once
// A push button: enabled or not, a hint shown as its tooltip, a click.

#include "platform/components/TObject.h"

#include <string>

class TButton : public TObject {
public:
    virtual bool Enabled() const = 0;
    /// A disabled button takes no clicks and is drawn greyed; if it holds the keyboard focus, it
    /// keeps it, so nothing else is typed into by the keys meant for it.
    virtual void setEnabled(bool enabled) = 0;

    virtual std::string Hint() const = 0;
    virtual void setHint(const std::string& hint) = 0;

    /// A click by the mouse or the keyboard.
    TNotifyEvent OnClick;
};
