// SPDX-License-Identifier: MIT
#pragma once
// The tray icon component: the icon and its tooltip, click and double-click, hiding and showing the app.

#include "platform/components/TPGTrayIcon95.h"
#include "platform/qt/tray/TrayIconBackend.h"
#include "platform/shared/ClickWait.h"
#include "platform/shared/TrayStateMachine.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>
#include <string>

enum TPGTrayIconState { tsEnabled, tsDisabled, tsAnimated };

/// One icon in the notification area, owned by a top-level form.
///
/// Its state, the options and HideApp/ShowApp are the shared TrayStateMachine's; this class is
/// the icon (image, tooltip) and its messages. A press of any button raises OnClick once the
/// 400 ms click wait has run out without a double-click; a double-click raises OnDblClick at
/// once. The icon leaves the tray when the component is destroyed and as soon as the
/// application is about to quit.
namespace platform::qt {

class TrayIcon95 : public QObject, public TPGTrayIcon95 {
    Q_OBJECT
public:
    /// Throws std::invalid_argument unless `owner` is a top-level form (a QWidget window). The
    /// backend (the desktop's tray unless given) becomes a child of the component.
    explicit TrayIcon95(QObject* owner, std::unique_ptr<platform::qt::TrayIconBackend> backend = nullptr);
    ~TrayIcon95() override;

    /// The end of the owner's loading: stored settings take effect.
    void Loaded() { state_.Loaded(); }

    QIcon Icon() const { return icon_; }
    void setIcon(const QIcon& icon);
    QIcon DisabledIcon() const { return disabledIcon_; }
    void setDisabledIcon(const QIcon& icon);
    /// tsAnimated shows Icon: no animation frames are set.
    TPGTrayIconState State() const { return iconState_; }
    void setState(TPGTrayIconState state);

    bool Active() const { return state_.Active(); }
    void setActive(bool active) { state_.setActive(active); }

    std::string Hint() const override { return hint_; }
    void setHint(const std::string& hint) override;
    bool ShowHint() const { return showHint_; }
    void setShowHint(bool showHint);
    /// The tooltip given to the tray: Hint cut to 63 characters, or empty without ShowHint.
    QString ToolTip() const;

    /// With a PopupMenu, a right press pops it up instead of counting as a click.
    bool AutoPopup() const { return autoPopup_; }
    void setAutoPopup(bool autoPopup) { autoPopup_ = autoPopup; }
    QMenu* PopupMenu() const { return popupMenu_; }
    void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }

    TPGTrayIconOptions Options() const { return state_.Options(); }
    void setOptions(TPGTrayIconOptions options) { state_.setOptions(options); }

    /// Adds the icon and sets Active, unless Active already is.
    void ShowIcon() override { state_.ShowIcon(); }
    /// Removes the icon and clears Active.
    void HideIcon() { state_.HideIcon(); }
    /// Puts the application into the tray: no window on screen, no taskbar button. Deferred.
    void HideApp() override { state_.HideApp(); }
    /// Brings the application back: the main form in its normal state, in front, active. Deferred.
    void ShowApp() override { state_.ShowApp(); }

    /// Milliseconds a press waits for a double-click before it counts as a click.
    static constexpr int kClickWaitMs = 400;

Q_SIGNALS:
    /// Once for every minimise of the application, by whatever means.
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

    platform::qt::TrayIconBackend* backend_;
    QIcon icon_;
    QIcon disabledIcon_;
    TPGTrayIconState iconState_ = tsEnabled;
    bool shown_ = false;
    std::string hint_;
    bool showHint_ = true;
    bool autoPopup_ = false;
    QPointer<QMenu> popupMenu_;
    std::unique_ptr<platform::TrayApplication> trayApplication_;
    platform::TrayStateMachine state_;
    platform::ClickWait clickWait_;
    QTimer clickTimer_;
    QElapsedTimer clock_;
};

} // namespace platform::qt
