// SPDX-License-Identifier: MIT
#pragma once
// The program's own StatusNotifierItem on the session bus, for trays that appear after it started.

#include <QDBusConnection>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

namespace platform {

class StatusNotifierItemAdaptor;

/// An icon in a StatusNotifierItem host (lxqt-panel, xfce4-panel, KDE, waybar): the object
/// /StatusNotifierItem under a name of its own on the bus, registered with
/// org.kde.StatusNotifierWatcher. QSystemTrayIcon settles on XEmbed or on this protocol once per
/// process, when the first icon is made, and so never reaches a host that starts later; this
/// item can be registered each time a watcher comes up.
///
/// Each host activation comes out as activated(): Activate as Trigger, ContextMenu as Context,
/// SecondaryActivate as MiddleClick. The item offers no D-Bus menu, so that hosts ask it for the
/// context menu instead of drawing one of their own.
class StatusNotifierItem : public QObject {
    Q_OBJECT
public:
    explicit StatusNotifierItem(QDBusConnection bus, QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    /// Takes the name and registers with the watcher on the bus now; again on every call (a
    /// new watcher knows nothing of the items before it). False when there is no watcher.
    bool registerWithWatcher();
    /// Gives the name back: every host drops the item.
    void unregister();
    bool registered() const { return registered_; }

    void setIcon(const QIcon& icon);
    void setToolTip(const QString& toolTip);

    QIcon icon() const { return icon_; }
    QString toolTip() const { return toolTip_; }
    QString serviceName() const { return serviceName_; }

Q_SIGNALS:
    void activated(QSystemTrayIcon::ActivationReason reason);

private:
    QDBusConnection bus_;
    QString serviceName_;
    StatusNotifierItemAdaptor* adaptor_;
    QIcon icon_;
    QString toolTip_;
    bool exported_ = false;
    bool registered_ = false;
};

} // namespace platform
