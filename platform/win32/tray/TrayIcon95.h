// SPDX-License-Identifier: MIT
#pragma once
// The tray icon component on Windows: the icon and its tooltip, click and double-click, hiding
// and showing the application.

#include "platform/components/TPGTrayIcon95.h"
#include "platform/shared/DeferredOperation.h"
#include "platform/win32/tray/TrayIcon.h"

#include <string>
#include <windows.h>

enum TPGTrayIconOption : unsigned {
    toMinimizeToTray = 0x1,           ///< a minimise of the application, while Active, runs HideApp
    toHideTaskBarIconOnShowApp = 0x2, ///< ShowApp keeps the application's taskbar window hidden
    toCloseFormsOnHideApp = 0x4,      ///< HideApp hides the main form and closes the others instead
};
using TPGTrayIconOptions = unsigned;

namespace platform::win32 {

/// One icon in the notification area, owned by a form.
///
/// Settings made while the form is being built are stored only; Loaded(), at the end of the
/// form's construction, puts the icon into the tray if Active was set. A press of any button
/// raises OnClick once the 400 ms click wait has run out without a double-click; a double-click
/// raises OnDblClick at once (TrayIcon). HideApp and ShowApp are carried out by the message
/// loop, and a request replaces one still pending. The icon leaves the tray when the component
/// is destroyed and as soon as the program is ending.
class TrayIcon95 final : public TPGTrayIcon95 {
public:
    TrayIcon95(HINSTANCE instance, HICON icon);
    ~TrayIcon95() override;

    /// The end of the owner's loading: stored settings take effect.
    void Loaded();

    bool Active() const { return active_; }
    void setActive(bool active);

    std::string Hint() const override { return hint_; }
    void setHint(const std::string& hint) override;
    bool ShowHint() const { return showHint_; }
    void setShowHint(bool showHint);

    TPGTrayIconOptions Options() const { return options_; }
    void setOptions(TPGTrayIconOptions options) { options_ = options; }

    /// Adds the icon and sets Active, unless Active already is.
    void ShowIcon() override;
    /// Removes the icon and clears Active.
    void HideIcon();
    void HideApp() override;
    void ShowApp() override;

    /// Whether the shell holds the icon now.
    bool InTray() const { return icon_.added(); }

private:
    void applicationMinimized();
    void applicationRestored();
    void doHideApp();
    void doShowApp();

    TrayIcon icon_;
    bool active_ = false;
    bool loading_ = true;
    std::string hint_;
    bool showHint_ = true;
    bool hiding_ = false; ///< inside HideApp, whose own minimise needs no second HideApp
    TPGTrayIconOptions options_ = toMinimizeToTray | toCloseFormsOnHideApp;
    DeferredOperation deferred_;
};

} // namespace platform::win32
