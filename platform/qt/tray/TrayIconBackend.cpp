// SPDX-License-Identifier: MIT
#include "platform/qt/tray/TrayIconBackend.h"

#include "platform/qt/tray/StatusNotifierItem.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>

namespace platform::qt {
namespace {

constexpr QLatin1StringView kWatcherService("org.kde.StatusNotifierWatcher");
constexpr QLatin1StringView kBusService("org.freedesktop.DBus");
constexpr QLatin1StringView kBusPath("/org/freedesktop/DBus");
constexpr QLatin1StringView kLocalPath("/org/freedesktop/DBus/Local");
constexpr QLatin1StringView kLocalInterface("org.freedesktop.DBus.Local");
// How often the connection is looked at, besides the bus library's own notice of its end.
constexpr int kConnectionCheckMs = 1000;
// Qt's XEmbed icon is a widget of this name. It turns a double-click of the left button into
// DoubleClick but drops the second press of a right or middle double-click altogether.
constexpr QLatin1StringView kXEmbedIconWidget("QSystemTrayIconSys");

// Under Wayland Qt's icon can only be a StatusNotifierItem of its own, which would stand beside
// ours once a watcher comes: there, nothing is shown until one does.
bool xembedPossible() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// GNOME Shell's host (its AppIndicator extension) handles items its own way (StatusNotifierItem).
StatusNotifierItem::Host trayHost() {
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    for (const QString& desktop : desktops)
        if (desktop.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0)
            return StatusNotifierItem::Host::GnomeShell;
    return StatusNotifierItem::Host::Any;
}

class SystemTrayBackend final : public TrayIconBackend {
    Q_OBJECT
public:
    SystemTrayBackend()
        : bus_(QDBusConnection::sessionBus()), item_(new StatusNotifierItem(bus_, trayHost(), this)),
          watcher_(kWatcherService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this) {
        connect(item_, &StatusNotifierItem::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    Q_EMIT activated(reason, ClickWait::Host::ActivationsOnly);
                });
        connect(item_, &StatusNotifierItem::activationTokenProvided, this, &TrayIconBackend::activationToken);
        // A panel that restarts brings a new watcher, which knows nothing of the items before it.
        connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& newOwner) {
                    watcherKnown_ = true;
                    watcherPresent_ = !newOwner.isEmpty();
                    apply();
                });
        if (bus_.isConnected()) {
            // The connection's end (the bus daemon gone): as when the watcher goes.
            bus_.connect(QString(), kLocalPath, kLocalInterface, QStringLiteral("Disconnected"), this,
                         SLOT(busLost()));
            connectionCheck_.setInterval(kConnectionCheckMs);
            connect(&connectionCheck_, &QTimer::timeout, this, [this] {
                if (!bus_.isConnected())
                    busLost();
            });
            connectionCheck_.start();
            askForWatcher();
        } else {
            watcherKnown_ = true;
        }
        if (QCoreApplication* application = QCoreApplication::instance())
            application->installEventFilter(this);
    }

    void setIcon(const QIcon& icon) override {
        icon_ = icon;
        item_->setIcon(icon);
        if (qtIcon_)
            qtIcon_->setIcon(icon);
    }
    void setToolTip(const QString& toolTip) override {
        toolTip_ = toolTip;
        item_->setToolTip(toolTip);
        if (qtIcon_)
            qtIcon_->setToolTip(toolTip);
    }
    void show() override {
        shown_ = true;
        apply();
    }
    void hide() override {
        shown_ = false;
        apply();
    }

private Q_SLOTS:
    void busLost() {
        if (busLost_)
            return;
        busLost_ = true;
        connectionCheck_.stop();
        qWarning("tray: the session bus has gone; the icon is shown by XEmbed from now on");
        watcherKnown_ = true;
        watcherPresent_ = false;
        apply();
    }

protected:
    // Only looks: a right or middle double-click on the program's (one) XEmbed icon is reported
    // like a left one. Where Qt's widget is named otherwise, these stay single clicks.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick && qtIcon_ && qtIcon_->isVisible() &&
            watched->isWidgetType() && watched->objectName() == kXEmbedIconWidget) {
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            if (button == Qt::RightButton || button == Qt::MiddleButton)
                Q_EMIT activated(QSystemTrayIcon::DoubleClick, ClickWait::Host::ReportsDoubleClicks);
        }
        return false;
    }

private:
    // One icon on screen at a time: the item while a watcher is there, Qt's otherwise.
    void apply() {
        if (!watcherKnown_)
            return;
        if (shown_ && watcherPresent_ && !busLost_) {
            if (qtIcon_)
                qtIcon_->hide();
            item_->registerWithWatcher();
        } else {
            item_->unregister();
            if (shown_ && xembedPossible())
                qtIcon()->show();
            else if (qtIcon_)
                qtIcon_->hide();
        }
    }

    // Made only while no watcher is on the bus: Qt then settles on XEmbed for good, and its icon
    // never competes with the item.
    QSystemTrayIcon* qtIcon() {
        if (!qtIcon_) {
            qtIcon_ = new QSystemTrayIcon(icon_, this); // a child, so that it can be found from the component
            qtIcon_->setToolTip(toolTip_);
            // No context menu is ever given to Qt: a right press must reach us as a press.
            connect(qtIcon_, &QSystemTrayIcon::activated, this,
                    [this](QSystemTrayIcon::ActivationReason reason) {
                        Q_EMIT activated(reason, ClickWait::Host::ReportsDoubleClicks);
                    });
        }
        return qtIcon_;
    }

    // Looked at after the watch starts, so that no change falls in between; never waited for.
    void askForWatcher() {
        QDBusMessage call = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService,
                                                           QStringLiteral("NameHasOwner"));
        call << QString(kWatcherService);
        auto* pending =
            new QDBusPendingCallWatcher(bus_.asyncCall(call, StatusNotifierItem::kBusCallTimeoutMs), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
            const QDBusPendingReply<bool> reply = *done;
            done->deleteLater();
            // A change seen meanwhile is newer than this answer.
            if (watcherKnown_)
                return;
            watcherKnown_ = true;
            watcherPresent_ = !reply.isError() && reply.value();
            apply();
        });
    }

    QDBusConnection bus_;
    StatusNotifierItem* item_;
    QDBusServiceWatcher watcher_;
    QSystemTrayIcon* qtIcon_ = nullptr;
    QIcon icon_;
    QString toolTip_;
    QTimer connectionCheck_;
    bool shown_ = false;
    bool watcherPresent_ = false;
    /// Until the bus has said whether a watcher is there, nothing is shown: either icon could be
    /// the wrong one, and Qt's, once made, settles on its kind for good.
    bool watcherKnown_ = false;
    bool busLost_ = false;
};

} // namespace

std::unique_ptr<TrayIconBackend> makeSystemTrayBackend() {
    return std::make_unique<SystemTrayBackend>();
}

} // namespace platform::qt

#include "TrayIconBackend.moc"
