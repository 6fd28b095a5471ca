// SPDX-License-Identifier: MIT
#pragma once
// The program's icon in the notification area, with clicks told from double-clicks.

#include "platform/shared/ClickWait.h"

#include <functional>
#include <string>
#include <windows.h>
// These need windows.h before them.
#include <shellapi.h>

namespace platform::win32 {

/// One icon on Shell_NotifyIconW, owned by a hidden top-level window of its own (top-level so
/// that it hears the shell's "TaskbarCreated" broadcast, and with CS_DBLCLKS so that the shell
/// reports double-clicks). Every button counts: a press starts the 400 ms click wait, and
/// OnClick follows when it runs out; a double-click report cancels it and raises OnDblClick.
/// With no OnDblClick set, a press raises OnClick at once.
///
/// The icon is wanted or not (show()/hide()); while it is wanted it is added again whenever the
/// shell starts (an Explorer restart, or a start before the shell, when the first add fails).
class TrayIcon {
public:
    static constexpr UINT kCallbackMessage = WM_APP + 1;
    static constexpr UINT kIconId = 1;

    TrayIcon(HINSTANCE instance, HICON icon);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    void show();
    void hide();
    /// Whether the shell holds the icon now (false while it is wanted but the shell is away).
    bool added() const { return added_; }

    void setIcon(HICON icon);
    /// The tooltip (UTF-8), cut to kTrayToolTipMax characters; an unchanged text sends nothing.
    void setHint(const std::string& hint);
    void setShowHint(bool showHint);

    /// The window the shell sends the icon's messages to.
    HWND window() const { return window_; }

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void mouse(UINT mouseMessage);
    void raise(const ClickWait::Events& events);
    void armClickTimer();
    /// Adds the icon, or updates it when the shell has it already.
    void publish();
    NOTIFYICONDATAW data(UINT flags) const;

    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    std::string hint_; ///< UTF-8, kept whole
    std::wstring sentTip_;
    bool showHint_ = true;
    bool wanted_ = false;
    bool added_ = false;
    UINT taskbarCreated_ = 0;
    ClickWait clickWait_;
};

} // namespace platform::win32
