// SPDX-License-Identifier: MIT
#pragma once
// What the tray component asks of the desktop's notification area; tests put a recorder here.

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <memory>

namespace platform {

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
    /// A press, double-click or context request on the icon, as the tray host reports it.
    void activated(QSystemTrayIcon::ActivationReason reason);
};

/// The desktop's tray through QSystemTrayIcon: StatusNotifierItem when a watcher is on the
/// session bus, XEmbed otherwise.
std::unique_ptr<TrayIconBackend> makeSystemTrayBackend();

} // namespace platform
