// SPDX-License-Identifier: MIT
#pragma once
// The tray component's state, written once for every toolkit: the icon's presence (Active, the
// end of loading, ShowIcon, HideIcon), putting the application into the tray and back (HideApp,
// ShowApp) as one deferred operation, the options, and what minimising and restoring the
// application ask of it. Each toolkit keeps only its icon and its messages.

#include "platform/shared/DeferredOperation.h"

#include <functional>

/// The options of the tray component; a set of them is a TPGTrayIconOptions.
enum TPGTrayIconOption : unsigned {
    toMinimizeToTray = 0x1,           ///< a minimise of the application, while Active, runs HideApp
    toHideTaskBarIconOnShowApp = 0x2, ///< ShowApp keeps the application's taskbar window hidden
    toCloseFormsOnHideApp = 0x4,      ///< HideApp hides the main form and closes the others instead
};

/// A set of TPGTrayIconOption.
class TPGTrayIconOptions {
public:
    constexpr TPGTrayIconOptions() = default;
    constexpr TPGTrayIconOptions(TPGTrayIconOption option) : bits_(option) {}

    constexpr bool testFlag(TPGTrayIconOption option) const { return (bits_ & option) != 0; }
    constexpr unsigned bits() const { return bits_; }

    constexpr TPGTrayIconOptions operator|(TPGTrayIconOptions other) const {
        return fromBits(bits_ | other.bits_);
    }
    constexpr bool operator==(const TPGTrayIconOptions&) const = default;

private:
    static constexpr TPGTrayIconOptions fromBits(unsigned bits) {
        TPGTrayIconOptions options;
        options.bits_ = bits;
        return options;
    }
    unsigned bits_ = 0;
};

constexpr TPGTrayIconOptions operator|(TPGTrayIconOption a, TPGTrayIconOption b) {
    return TPGTrayIconOptions(a) | b;
}

namespace platform {

/// What the tray component asks of the toolkit's application object.
class TrayApplication {
public:
    virtual ~TrayApplication() = default;
    /// Minimises the application; it tells the component (applicationMinimized) unless it was
    /// minimised already.
    virtual void Minimize() = 0;
    /// Restores it; it tells the component (applicationRestored) unless it was not minimised.
    virtual void Restore() = 0;
    virtual bool Minimized() const = 0;
    virtual void ShowTaskbarWindow() = 0;
    virtual void HideTaskbarWindow() = 0;
    /// Takes the main form off the screen; it stays visible as far as the program is concerned.
    virtual void HideMainForm() = 0;
    /// The main form in its normal state, in front and active.
    virtual void ShowMainForm() = 0;
    /// Closes the application's other visible forms (dialogs).
    virtual void CloseOtherForms() = 0;
};

/// TrayApplication over a toolkit's application object, reached through `app` (each toolkit's
/// `application()`), whose members carry the same names; the toolkit adds how it closes its
/// other forms.
template <class App, App& (*app)()> class ApplicationTrayAdapter : public TrayApplication {
public:
    void Minimize() override { app().Minimize(); }
    void Restore() override { app().Restore(); }
    bool Minimized() const override { return app().Minimized(); }
    void ShowTaskbarWindow() override { app().ShowTaskbarWindow(); }
    void HideTaskbarWindow() override { app().HideTaskbarWindow(); }
    void HideMainForm() override { app().HideMainForm(); }
    void ShowMainForm() override { app().ShowMainForm(); }
};

/// The state of one tray icon and of the application it puts into the tray.
///
/// Settings made while the owner form is being built are stored only; Loaded(), at the end of
/// the form's construction, puts the icon into the tray if Active was set. HideApp and ShowApp
/// are carried out by the event loop, and a request replaces one still pending.
class TrayStateMachine {
public:
    /// `showIcon(true)` puts the toolkit's icon into the tray, `showIcon(false)` takes it out.
    TrayStateMachine(TrayApplication& application, DeferredOperation::Post post,
                     std::function<void(bool)> showIcon);

    /// The end of the owner's loading: stored settings take effect.
    void Loaded();
    bool Loading() const { return loading_; }

    bool Active() const { return active_; }
    /// While loading, stored only; afterwards ShowIcon or HideIcon.
    void setActive(bool active);
    /// Adds the icon and sets Active, unless Active already is.
    void ShowIcon();
    /// Removes the icon and clears Active.
    void HideIcon();

    TPGTrayIconOptions Options() const { return options_; }
    void setOptions(TPGTrayIconOptions options) { options_ = options; }

    /// Puts the application into the tray: no window on screen, no taskbar button. Deferred.
    void HideApp();
    /// Brings the application back: the main form in its normal state, in front, active. Deferred.
    void ShowApp();
    /// Drops a request still pending (the component is going).
    void cancel() { deferred_.cancel(); }

    /// The application was minimised, by whatever means; with toMinimizeToTray, while Active,
    /// this asks for HideApp (unless HideApp's own minimise is what told it).
    void applicationMinimized();
    /// The application was restored: while Active, ShowApp.
    void applicationRestored();

private:
    void doHideApp();
    void doShowApp();

    TrayApplication& application_;
    std::function<void(bool)> showIcon_;
    bool active_ = false;
    bool loading_ = true;
    bool hiding_ = false; ///< inside HideApp, whose own minimise needs no second HideApp
    TPGTrayIconOptions options_ = toMinimizeToTray | toCloseFormsOnHideApp;
    DeferredOperation deferred_;
};

} // namespace platform
