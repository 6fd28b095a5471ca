// SPDX-License-Identifier: MIT
#pragma once
// The notification-area icon as the clock's logic sees it: its hint, putting the application into
// the tray and back, and the clicks on it.

#include "platform/components/TObject.h"

#include <string>

class TPGTrayIcon95 : public TObject {
public:
    virtual std::string Hint() const = 0;
    /// Stores the whole text; while shown, the tray gets its first 63 characters at once. The
    /// text already held sends nothing.
    virtual void setHint(const std::string& hint) = 0;

    /// Adds the icon to the notification area, unless it is there already.
    virtual void ShowIcon() = 0;
    /// Puts the application into the tray: no window on screen, no taskbar button. Carried out
    /// by the event loop; a later request replaces one still pending.
    virtual void HideApp() = 0;
    /// Brings the application back: the main window in its normal state, in front. Deferred too.
    virtual void ShowApp() = 0;

    /// A single press of any button, once the click wait has run out without a double-click.
    TNotifyEvent OnClick;
    /// A double-click of any button, at once.
    TNotifyEvent OnDblClick;
};
