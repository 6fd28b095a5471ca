// SPDX-License-Identifier: MIT
#include "platform/win32/tray/TrayIcon95.h"

#include "platform/win32/app/PostToMessageLoop.h"
#include "platform/win32/app/Win32Application.h"

#include <vector>

namespace platform::win32 {

TrayIcon95::TrayIcon95(HINSTANCE instance, HICON icon) : icon_(instance, icon), deferred_(postToMessageLoop()) {
    icon_.OnClick = [this] { raiseEvent(OnClick, this); };
    icon_.OnDblClick = [this] { raiseEvent(OnDblClick, this); };
    application().addListener({this, [this] { applicationMinimized(); }, [this] { applicationRestored(); },
                               // The final notice of the session's or the program's end.
                               [this] { icon_.hide(); }});
}

TrayIcon95::~TrayIcon95() {
    application().removeListener(this);
    deferred_.cancel();
    icon_.hide();
}

void TrayIcon95::Loaded() {
    if (!loading_)
        return;
    loading_ = false;
    if (active_)
        icon_.show();
}

void TrayIcon95::setActive(bool active) {
    if (loading_) {
        active_ = active;
        return;
    }
    if (active)
        ShowIcon();
    else
        HideIcon();
}

void TrayIcon95::setHint(const std::string& hint) {
    if (hint == hint_)
        return;
    hint_ = hint;
    // The icon keeps the text and sends it only while shown and changed.
    icon_.setHint(hint_);
}

void TrayIcon95::setShowHint(bool showHint) {
    if (showHint == showHint_)
        return;
    showHint_ = showHint;
    icon_.setShowHint(showHint_);
}

void TrayIcon95::ShowIcon() {
    if (active_)
        return;
    active_ = true;
    if (!loading_)
        icon_.show();
}

void TrayIcon95::HideIcon() {
    active_ = false;
    icon_.hide();
}

void TrayIcon95::HideApp() {
    deferred_.request([this] { doHideApp(); });
}

void TrayIcon95::ShowApp() {
    deferred_.request([this] { doShowApp(); });
}

namespace {

// The other visible top-level windows of this thread that the application owns (dialogs).
std::vector<HWND> otherForms(HWND owner, HWND mainForm) {
    struct Search {
        HWND owner, mainForm;
        std::vector<HWND> found;
    } search{owner, mainForm, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM lParam) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(lParam);
            if (window != s.mainForm && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == s.owner)
                s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

void TrayIcon95::doHideApp() {
    Win32Application& app = application();
    if (options_ & toCloseFormsOnHideApp) {
        app.HideMainForm();
        for (HWND form : otherForms(app.handle(), app.MainFormHandle()))
            PostMessageW(form, WM_CLOSE, 0, 0);
        return;
    }
    // The minimise notification would ask for HideApp again; this is that HideApp.
    hiding_ = true;
    app.Minimize();
    hiding_ = false;
    app.HideTaskbarWindow();
    app.HideMainForm();
}

void TrayIcon95::doShowApp() {
    Win32Application& app = application();
    // The restore asks for ShowApp once more; that run finds nothing to restore.
    if (app.Minimized())
        app.Restore();
    if (options_ & toHideTaskBarIconOnShowApp)
        app.HideTaskbarWindow();
    else
        app.ShowTaskbarWindow();
    app.ShowMainForm();
}

void TrayIcon95::applicationMinimized() {
    if (active_ && (options_ & toMinimizeToTray) && !hiding_)
        HideApp();
}

void TrayIcon95::applicationRestored() {
    if (active_)
        ShowApp();
}

} // namespace platform::win32
