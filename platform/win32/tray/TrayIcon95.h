// SPDX-License-Identifier: MIT
#pragma once
// The tray icon component on Windows: the icon and its tooltip, click and double-click, hiding
// and showing the application.

#include "platform/components/TPGTrayIcon95.h"
#include "platform/shared/TrayStateMachine.h"
#include "platform/win32/tray/TrayIcon.h"

#include <memory>
#include <string>
#include <windows.h>

namespace platform::win32 {

/// One icon in the notification area, owned by a form.
///
/// Its state, the options and HideApp/ShowApp are the shared TrayStateMachine's; this class is
/// the icon (TrayIcon) and its messages. A press of any button raises OnClick once the 400 ms
/// click wait has run out without a double-click; a double-click raises OnDblClick at once. The
/// icon leaves the tray when the component is destroyed and as soon as the program is ending.
class TrayIcon95 final : public TPGTrayIcon95 {
public:
    TrayIcon95(HINSTANCE instance, HICON icon);
    ~TrayIcon95() override;

    /// The end of the owner's loading: stored settings take effect.
    void Loaded() { state_.Loaded(); }

    bool Active() const { return state_.Active(); }
    void setActive(bool active) { state_.setActive(active); }

    std::string Hint() const override { return hint_; }
    void setHint(const std::string& hint) override;
    bool ShowHint() const { return showHint_; }
    void setShowHint(bool showHint);

    TPGTrayIconOptions Options() const { return state_.Options(); }
    void setOptions(TPGTrayIconOptions options) { state_.setOptions(options); }

    /// Adds the icon and sets Active, unless Active already is.
    void ShowIcon() override { state_.ShowIcon(); }
    /// Removes the icon and clears Active.
    void HideIcon() { state_.HideIcon(); }
    void HideApp() override { state_.HideApp(); }
    void ShowApp() override { state_.ShowApp(); }

    /// Whether the shell holds the icon now.
    bool InTray() const { return icon_.added(); }

private:
    TrayIcon icon_;
    std::string hint_;
    bool showHint_ = true;
    std::unique_ptr<TrayApplication> trayApplication_;
    TrayStateMachine state_;
};

} // namespace platform::win32
