// SPDX-License-Identifier: MIT
// A stand-in StatusNotifierWatcher for tests: on the session bus, with a host said to be there.
//
//   sni_watcher [--drop-first] [--no-host]
//       Owns org.kde.StatusNotifierWatcher, prints "ready" once it does, then one line
//       "item SERVICE PATH" for each StatusNotifierItem that registers, and "host" for each
//       RegisterStatusNotifierHost. Runs until killed.
//   --drop-first
//       Drops each item's first registration 300 ms after it came, as GNOME Shell's host does
//       when it fails to read an item that registers while the shell starts: the item is
//       forgotten, StatusNotifierItemUnregistered sent and "dropped SERVICE" printed.
//   --no-host
//       Has no host until one registers (IsStatusNotifierHostRegistered false until then), as
//       when the panel is still starting; the first registration sends StatusNotifierHostRegistered.
//
// With it on the bus, Qt shows a tray icon as a StatusNotifierItem instead of through XEmbed; the
// test then plays the host by calling the item's Activate, ContextMenu and SecondaryActivate.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <cstdio>

class Watcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    Watcher(bool dropFirst, bool noHost) : dropFirst_(dropFirst), hostRegistered_(!noHost) {}
    bool hostRegistered() const { return hostRegistered_; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return items_; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& serviceOrPath) {
        // Either a bus name (the item at /StatusNotifierItem) or a path on the caller's name.
        QString service = serviceOrPath;
        QString path = QStringLiteral("/StatusNotifierItem");
        if (serviceOrPath.startsWith(QLatin1Char('/'))) {
            path = serviceOrPath;
            service = message().service();
        }
        items_ << service;
        std::printf("item %s %s\n", qPrintable(service), qPrintable(path));
        std::fflush(stdout);
        Q_EMIT StatusNotifierItemRegistered(service);
        if (dropFirst_ && !dropped_.contains(serviceOrPath)) {
            dropped_.insert(serviceOrPath);
            QTimer::singleShot(300, this, [this, service, serviceOrPath] {
                items_.removeOne(service);
                std::printf("dropped %s\n", qPrintable(service));
                std::fflush(stdout);
                Q_EMIT StatusNotifierItemUnregistered(serviceOrPath);
            });
        }
    }
    void RegisterStatusNotifierHost(const QString&) {
        std::printf("host\n");
        std::fflush(stdout);
        if (!hostRegistered_) {
            hostRegistered_ = true;
            Q_EMIT StatusNotifierHostRegistered();
        }
    }

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    bool dropFirst_;
    bool hostRegistered_;
    QSet<QString> dropped_;
    QStringList items_;
};

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher(application.arguments().contains(QStringLiteral("--drop-first")),
                    application.arguments().contains(QStringLiteral("--no-host")));
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::fprintf(stderr, "sni_watcher: cannot own org.kde.StatusNotifierWatcher: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "sni_watcher.moc"
