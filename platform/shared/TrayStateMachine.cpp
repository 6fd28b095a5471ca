// SPDX-License-Identifier: MIT
#include "platform/shared/TrayStateMachine.h"

#include <utility>

namespace platform {

// Tracks whether the tray icon is shown and moves the application into the tray and back.
// HideApp() and ShowApp() only queue work in deferred_, where the later request wins; doHideApp()
// and doShowApp() then drive application_. Its minimise and restore notifications return through
// applicationMinimized() and applicationRestored(), which may queue another request.
TrayStateMachine::TrayStateMachine(TrayApplication& application, DeferredOperation::Post post,
                                   std::function<void(bool)> showIcon)
    : application_(application), showIcon_(std::move(showIcon)), deferred_(std::move(post)) {}

void TrayStateMachine::Loaded() {
    if (!loading_)
        return;
    loading_ = false;
    if (active_)
        showIcon_(true);
}

void TrayStateMachine::setActive(bool active) {
    if (loading_) {
        active_ = active;
        return;
    }
    if (active)
        ShowIcon();
    else
        HideIcon();
}

void TrayStateMachine::ShowIcon() {
    if (active_)
        return;
    active_ = true;
    if (!loading_)
        showIcon_(true);
}

void TrayStateMachine::HideIcon() {
    // Unlike ShowIcon(), this has no check of active_ or loading_, so showIcon_ must accept a
    // repeated false.
    active_ = false;
    showIcon_(false);
}

void TrayStateMachine::HideApp() {
    // The captured this is not used after destruction: queued calls hold only a weak reference to
    // the state deferred_ owns.
    deferred_.request([this] { doHideApp(); });
}

void TrayStateMachine::ShowApp() {
    deferred_.request([this] { doShowApp(); });
}

void TrayStateMachine::doHideApp() {
    // This path never minimises and leaves the taskbar window alone.
    if (options_.testFlag(toCloseFormsOnHideApp)) {
        application_.HideMainForm();
        application_.CloseOtherForms();
        return;
    }
    // The minimise notification would ask for HideApp again; this is that HideApp.
    hiding_ = true;
    // hiding_ covers only a notification that arrives before Minimize() returns.
    application_.Minimize();
    hiding_ = false;
    application_.HideTaskbarWindow();
    application_.HideMainForm();
}

void TrayStateMachine::doShowApp() {
    // The restore asks for ShowApp once more; that run finds nothing to restore.
    if (application_.Minimized())
        application_.Restore();
    if (options_.testFlag(toHideTaskBarIconOnShowApp))
        application_.HideTaskbarWindow();
    else
        application_.ShowTaskbarWindow();
    application_.ShowMainForm();
}

void TrayStateMachine::applicationMinimized() {
    if (active_ && options_.testFlag(toMinimizeToTray) && !hiding_)
        HideApp();
}

void TrayStateMachine::applicationRestored() {
    if (active_)
        ShowApp();
}

} // namespace platform
