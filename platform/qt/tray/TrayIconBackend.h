// SPDX-License-Identifier: MIT
#pragma once
// What the tray component asks of the desktop's notification area; tests put a recorder here.

#include "platform/shared/ClickWait.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <memory>

namespace platform::qt {

/// One icon in the notification area. show() adds it with the image and tooltip last set,
/// setIcon()/setToolTip() while shown modify it, hide() removes it.
class TrayIconBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setToolTip(const QString& toolTip) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;

Q_SIGNALS:
    /// A press, double-click or context request on the icon, as the tray host reports it, and
    /// the kind of host: they tell double-clicks differently.
    void activated(QSystemTrayIcon::ActivationReason reason, platform::ClickWait::Host host);
    /// The host's leave to bring a window forward (Wayland's xdg-activation), for the activation
    /// that follows it.
    void activationToken(const QString& token);
};

/// The desktop's tray, whichever kind comes and goes while the program runs: while a
/// StatusNotifierWatcher is on the session bus, an item of our own registered with it (and again
/// with each new watcher); otherwise Qt's QSystemTrayIcon, which docks by XEmbed whenever a tray
/// manager appears on the X display.
std::unique_ptr<TrayIconBackend> makeSystemTrayBackend();

} // namespace platform::qt
