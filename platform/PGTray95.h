// SPDX-License-Identifier: MIT
#pragma once
// The tray icon component: the icon and its tooltip, click and double-click, hiding and showing the app.

#include "platform/ClickWait.h"
#include "platform/DeferredOperation.h"
#include "platform/TrayIconBackend.h"

#include <QElapsedTimer>
#include <QFlags>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>

enum TPGTrayIconState { tsEnabled, tsDisabled, tsAnimated };

enum TPGTrayIconOption {
    toMinimizeToTray = 0x1,           ///< a minimise of the application, while Active, runs HideApp
    toHideTaskBarIconOnShowApp = 0x2, ///< ShowApp keeps the application's taskbar window hidden
    toCloseFormsOnHideApp = 0x4,      ///< HideApp hides the main form and closes the others instead
};
Q_DECLARE_FLAGS(TPGTrayIconOptions, TPGTrayIconOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPGTrayIconOptions)

/// One icon in the notification area, owned by a top-level form.
///
/// Settings made while the form is being built are stored only; Loaded(), at the end of the
/// form's construction, puts the icon into the tray if Active was set. A press of any button
/// raises OnClick once the 400 ms click wait has run out without a double-click; a double-click
/// raises OnDblClick at once. HideApp and ShowApp are carried out by the event loop, and a
/// request replaces one still pending. The icon leaves the tray when the component is destroyed
/// and as soon as the application is about to quit.
class TPGTrayIcon95 : public QObject {
    Q_OBJECT
public:
    /// Throws std::invalid_argument unless `owner` is a top-level form (a QWidget window). The
    /// backend (the desktop's tray unless given) becomes a child of the component.
    explicit TPGTrayIcon95(QObject* owner, std::unique_ptr<platform::TrayIconBackend> backend = nullptr);
    ~TPGTrayIcon95() override;

    /// The end of the owner's loading: stored settings take effect.
    void Loaded();

    QIcon Icon() const { return icon_; }
    void setIcon(const QIcon& icon);
    QIcon DisabledIcon() const { return disabledIcon_; }
    void setDisabledIcon(const QIcon& icon);
    /// tsAnimated shows Icon: no animation frames are set.
    TPGTrayIconState State() const { return state_; }
    void setState(TPGTrayIconState state);

    bool Active() const { return active_; }
    void setActive(bool active);

    QString Hint() const { return hint_; }
    /// Stores the whole text; while shown, the tray gets its first 63 characters at once. The
    /// text already held sends nothing.
    void setHint(const QString& hint);
    bool ShowHint() const { return showHint_; }
    void setShowHint(bool showHint);
    /// The tooltip given to the tray: Hint cut to 63 characters, or empty without ShowHint.
    QString ToolTip() const;

    /// With a PopupMenu, a right press pops it up instead of counting as a click.
    bool AutoPopup() const { return autoPopup_; }
    void setAutoPopup(bool autoPopup) { autoPopup_ = autoPopup; }
    QMenu* PopupMenu() const { return popupMenu_; }
    void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }

    TPGTrayIconOptions Options() const { return options_; }
    void setOptions(TPGTrayIconOptions options) { options_ = options; }

    /// Adds the icon and sets Active, unless Active already is.
    void ShowIcon();
    /// Removes the icon and clears Active.
    void HideIcon();
    /// Puts the application into the tray: no window on screen, no taskbar button. Deferred.
    virtual void HideApp();
    /// Brings the application back: the main form in its normal state, in front, active. Deferred.
    virtual void ShowApp();

    /// Milliseconds a press waits for a double-click before it counts as a click.
    static constexpr int kClickWaitMs = 400;

Q_SIGNALS:
    void OnClick(QObject* sender);
    void OnDblClick(QObject* sender);
    void OnAppMinimize(QObject* sender);
    void OnAppRestore(QObject* sender);

private:
    void addIcon();
    void removeIcon();
    QIcon currentImage() const;
    void activated(QSystemTrayIcon::ActivationReason reason, platform::ClickWait::Host host);
    void clickWaitRanOut();
    void armClickTimer();
    void notify(const platform::ClickWait::Events& events);
    void applicationMinimized();
    void applicationRestored();
    void doHideApp();
    void doShowApp();

    platform::TrayIconBackend* backend_;
    QIcon icon_;
    QIcon disabledIcon_;
    TPGTrayIconState state_ = tsEnabled;
    bool active_ = false;
    bool loading_ = true;
    bool shown_ = false;
    QString hint_;
    bool showHint_ = true;
    bool autoPopup_ = false;
    QPointer<QMenu> popupMenu_;
    TPGTrayIconOptions options_ = TPGTrayIconOptions(toMinimizeToTray) | toCloseFormsOnHideApp;

    platform::DeferredOperation deferred_;
    platform::ClickWait clickWait_;
    QTimer clickTimer_;
    QElapsedTimer clock_;
};
