// SPDX-License-Identifier: MIT
#pragma once
// The program's own StatusNotifierItem on the session bus, for trays that appear after it started.

#include "platform/shared/ReplyBudget.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <cstdint>

namespace platform::qt {

class StatusNotifierItemObject;

/// An icon in a StatusNotifierItem host (lxqt-panel, xfce4-panel, KDE, waybar, GNOME Shell's
/// AppIndicator extension): the object /StatusNotifierItem under a name of its own on the bus,
/// registered with org.kde.StatusNotifierWatcher. QSystemTrayIcon settles on XEmbed or on this
/// protocol once per process, when the first icon is made, and so never reaches a host that
/// starts later; this item can be registered each time a watcher comes up.
///
/// Every call it makes on the bus is asynchronous, with a short timeout: a bus that hangs never
/// holds up the program. What it answers is small (the icon in the sizes trays draw, and the
/// installed themed icon's name), and each peer is answered no faster than a small budget of
/// bytes allows: a peer that floods it with reads it never collects is dropped, not queued for.
///
/// Each host activation comes out as activated(): Activate as Trigger, ContextMenu as Context,
/// SecondaryActivate as MiddleClick. For most hosts the item has no menu, so that they ask it
/// for the context menu instead of drawing one of their own. GNOME Shell's host shows only items
/// that name a menu, sends Activate only for a double-click of the left button and nothing at
/// all for a single one: for it the item names a menu path (with no menu behind it) and its
/// Activate comes out as DoubleClick.
class StatusNotifierItem : public QObject {
    Q_OBJECT
public:
    enum class Host { Any, GnomeShell };

    explicit StatusNotifierItem(QDBusConnection bus, Host host = Host::Any, QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    /// Asks for the name and then registers with the watcher on the bus, once a host has
    /// registered with it; again on every call (a new watcher knows nothing of the items before
    /// it). Returns at once. False without a bus.
    bool registerWithWatcher();
    /// Gives the name back, without waiting: every host drops the item.
    void unregister();
    /// Offered on the bus (asked for), whether the bus has answered yet or not.
    bool registered() const { return wanted_; }

    void setIcon(const QIcon& icon);
    void setToolTip(const QString& toolTip);

    QIcon icon() const { return icon_; }
    QString toolTip() const { return toolTip_; }
    QString serviceName() const { return serviceName_; }
    Host host() const { return host_; }

    /// Every call on the bus that the item's state waits for gives up after this long.
    static constexpr int kBusCallTimeoutMs = 2000;
    /// But the watcher's answer to a registration, which only a warning waits for.
    static constexpr int kWatcherAnswerTimeoutMs = 25000;
    /// A watcher that drops the item while the program still offers it (GNOME Shell's host does
    /// when it fails to read an item that registers as the shell starts up) is asked again, this
    /// many times at most per watcher, the wait before each growing from kReRegisterFirstMs.
    static constexpr int kMaxReRegistrations = 5;
    static constexpr int kReRegisterFirstMs = 500;
    /// What one peer may be sent at once, and how fast that refills: a host reads the icon once
    /// per change and the tooltip once a second (KDE reads every property then, about 20 KB).
    static constexpr std::size_t kPeerBurstBytes = 256 * 1024;
    static constexpr std::size_t kPeerBytesPerSecond = 64 * 1024;

Q_SIGNALS:
    void activated(QSystemTrayIcon::ActivationReason reason);
    /// The host's xdg-activation token for the activation that follows (GNOME Shell's sends one).
    void activationTokenProvided(const QString& token);

private Q_SLOTS:
    void watcherDroppedItem(const QString& item);
    void watcherGotHost();

private:
    friend class StatusNotifierItemObject;
    void nameAnswered(std::uint64_t generation, bool owned);
    void registerName();
    void registerOnceHosted();
    void emitItemSignal(const char* name);
    bool mayAnswer(const QString& peer, std::size_t bytes);

    QDBusConnection bus_;
    Host host_;
    QString serviceName_;
    StatusNotifierItemObject* object_;
    QIcon icon_;
    QString toolTip_;
    bool exported_ = false;
    bool wanted_ = false;
    bool owned_ = false;
    bool asking_ = false;
    int reRegistrations_ = 0;
    /// The watcher said it has no host yet: the item registers when one comes.
    bool awaitingHost_ = false;
    std::uint64_t generation_ = 0;
    ReplyBudget budget_{kPeerBurstBytes, kPeerBytesPerSecond};
    QElapsedTimer clock_;
    qint64 lastDropWarningMs_ = -1;
};

} // namespace platform::qt
