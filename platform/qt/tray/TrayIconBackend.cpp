// SPDX-License-Identifier: MIT
#include "platform/qt/tray/TrayIconBackend.h"

#include "platform/qt/tray/StatusNotifierItem.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>

namespace platform {
namespace {

constexpr QLatin1StringView kWatcherService("org.kde.StatusNotifierWatcher");
// Qt's XEmbed icon is a widget of this name. It turns a double-click of the left button into
// DoubleClick but drops the second press of a right or middle double-click altogether.
constexpr QLatin1StringView kXEmbedIconWidget("QSystemTrayIconSys");

// Under Wayland Qt's icon can only be a StatusNotifierItem of its own, which would stand beside
// ours once a watcher comes: there, nothing is shown until one does.
bool xembedPossible() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

class SystemTrayBackend final : public TrayIconBackend {
public:
    SystemTrayBackend()
        : bus_(QDBusConnection::sessionBus()), item_(new StatusNotifierItem(bus_, this)),
          watcher_(kWatcherService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this) {
        connect(item_, &StatusNotifierItem::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    Q_EMIT activated(reason, ClickWait::Host::ActivationsOnly);
                });
        // A panel that restarts brings a new watcher, which knows nothing of the items before it.
        connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& newOwner) {
                    watcherPresent_ = !newOwner.isEmpty();
                    apply();
                });
        // Looked at after the watch starts, so that no change falls in between.
        const QDBusConnectionInterface* daemon = bus_.isConnected() ? bus_.interface() : nullptr;
        watcherPresent_ = daemon && daemon->isServiceRegistered(kWatcherService).value();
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
        if (shown_ && watcherPresent_) {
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

    QDBusConnection bus_;
    StatusNotifierItem* item_;
    QDBusServiceWatcher watcher_;
    QSystemTrayIcon* qtIcon_ = nullptr;
    QIcon icon_;
    QString toolTip_;
    bool shown_ = false;
    bool watcherPresent_ = false;
};

} // namespace

std::unique_ptr<TrayIconBackend> makeSystemTrayBackend() {
    return std::make_unique<SystemTrayBackend>();
}

} // namespace platform
