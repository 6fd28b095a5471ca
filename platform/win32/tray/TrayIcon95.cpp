// SPDX-License-Identifier: MIT
#include "platform/win32/tray/TrayIcon95.h"

#include "platform/win32/app/Application.h"
#include "platform/win32/app/PostToEventLoop.h"

#include <vector>

namespace platform::win32 {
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

// The application object as the shared state machine sees it.
class Win32TrayApplication final : public ApplicationTrayAdapter<Application, &application> {
public:
    void CloseOtherForms() override {
        Application& app = application();
        for (HWND form : otherForms(app.handle(), app.MainFormHandle()))
            PostMessageW(form, WM_CLOSE, 0, 0);
    }
};

} // namespace

TrayIcon95::TrayIcon95(HINSTANCE instance, HICON icon)
    : icon_(instance, icon), trayApplication_(std::make_unique<Win32TrayApplication>()),
      state_(*trayApplication_, postToEventLoop(), [this](bool show) {
          if (show)
              icon_.show();
          else
              icon_.hide();
      }) {
    icon_.OnClick = [this] { raiseEvent(OnClick, this); };
    icon_.OnDblClick = [this] { raiseEvent(OnDblClick, this); };
    application().addListener({this, [this] { state_.applicationMinimized(); },
                               [this] { state_.applicationRestored(); },
                               // The final notice of the session's or the program's end.
                               [this] { icon_.hide(); }});
}

TrayIcon95::~TrayIcon95() {
    application().removeListener(this);
    state_.cancel();
    icon_.hide();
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

} // namespace platform::win32
