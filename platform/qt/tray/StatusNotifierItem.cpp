// SPDX-License-Identifier: MIT
#include "platform/qt/tray/StatusNotifierItem.h"

#include "platform/qt/sound/SoundHold.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <optional>

namespace platform::qt {
namespace {

/// One image of the icon: width, height and the pixels as ARGB32 in network byte order.
struct ItemImage {
    int width = 0;
    int height = 0;
    QByteArray pixels;
};
using ItemImages = QList<ItemImage>;

/// The tooltip: an icon name, images, a title and a text. Hosts show the title.
struct ItemToolTip {
    QString iconName;
    ItemImages images;
    QString title;
    QString text;
};

} // namespace
} // namespace platform::qt

Q_DECLARE_METATYPE(platform::qt::ItemImage)
Q_DECLARE_METATYPE(platform::qt::ItemImages)
Q_DECLARE_METATYPE(platform::qt::ItemToolTip)

namespace platform::qt {
namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const ItemImage& image) {
    argument.beginStructure();
    argument << image.width << image.height << image.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ItemImage& image) {
    argument.beginStructure();
    argument >> image.width >> image.height >> image.pixels;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const ItemToolTip& toolTip) {
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.images << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ItemToolTip& toolTip) {
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.images >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

constexpr QLatin1StringView kWatcherService("org.kde.StatusNotifierWatcher");
constexpr QLatin1StringView kWatcherPath("/StatusNotifierWatcher");
constexpr QLatin1StringView kItemPath("/StatusNotifierItem");
constexpr QLatin1StringView kItemInterface("org.kde.StatusNotifierItem");
constexpr QLatin1StringView kPropertiesInterface("org.freedesktop.DBus.Properties");
constexpr QLatin1StringView kBusService("org.freedesktop.DBus");
constexpr QLatin1StringView kBusPath("/org/freedesktop/DBus");
// Named for GNOME Shell's host, which shows no item without one; nothing is exported there.
constexpr QLatin1StringView kMenuPath("/MenuBar");
// The sizes panels draw tray icons at, at one and two times the scale. The host scales the
// nearest; every size more only makes every read heavier.
constexpr int kImageSizes[] = {16, 22, 24, 32, 48};
// RequestName: fail rather than wait in the queue for a name that is ours alone anyway.
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
constexpr uint kAlreadyOwner = 4;
// What a reply costs beyond its payload (header, names, signature), for the budget.
constexpr std::size_t kReplyOverhead = 128;

ItemImages imagesOf(const QIcon& icon) {
    ItemImages images;
    if (icon.isNull())
        return images;
    for (const int side : kImageSizes) {
        const QImage image = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        ItemImage item{image.width(), image.height(), {}};
        item.pixels.resize(qsizetype(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<quint32*>(item.pixels.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        images << item;
    }
    return images;
}

std::size_t sizeOf(const ItemImages& images) {
    std::size_t bytes = 0;
    for (const ItemImage& image : images)
        bytes += static_cast<std::size_t>(image.pixels.size()) + 16;
    return bytes;
}

// The icon's name in the desktop's icon theme, where the program is installed with it: hosts
// then draw it from the theme at their own size.
QString themedIconName() {
    static const QString name =
        QIcon::hasThemeIcon(QStringLiteral("pelmar-clock")) ? QStringLiteral("pelmar-clock") : QString();
    return name;
}

} // namespace

/// The object /StatusNotifierItem. Written out rather than exported from an adaptor, so that each
/// request is seen with its sender and its reply's size before anything is queued for it.
class StatusNotifierItemObject final : public QDBusVirtualObject {
public:
    explicit StatusNotifierItemObject(StatusNotifierItem* item) : QDBusVirtualObject(item), item_(item) {}

    void iconChanged() { images_.reset(); }
    // Converted once per icon at the first host's read, not on every read, and never while the
    // icon is shown by XEmbed and no host reads them.
    const ItemImages& images() const {
        if (!images_)
            images_ = imagesOf(item_->icon());
        return *images_;
    }

    QString introspect(const QString&) const override {
        QString xml =
            QStringLiteral("<interface name=\"org.kde.StatusNotifierItem\">"
                           "<property name=\"Category\" type=\"s\" access=\"read\"/>"
                           "<property name=\"Id\" type=\"s\" access=\"read\"/>"
                           "<property name=\"Title\" type=\"s\" access=\"read\"/>"
                           "<property name=\"Status\" type=\"s\" access=\"read\"/>"
                           "<property name=\"WindowId\" type=\"i\" access=\"read\"/>"
                           "<property name=\"ItemIsMenu\" type=\"b\" access=\"read\"/>"
                           "<property name=\"IconName\" type=\"s\" access=\"read\"/>"
                           "<property name=\"IconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
                           "<property name=\"OverlayIconName\" type=\"s\" access=\"read\"/>"
                           "<property name=\"OverlayIconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
                           "<property name=\"AttentionIconName\" type=\"s\" access=\"read\"/>"
                           "<property name=\"AttentionIconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
                           "<property name=\"AttentionMovieName\" type=\"s\" access=\"read\"/>"
                           "<property name=\"ToolTip\" type=\"(sa(iiay)ss)\" access=\"read\"/>");
        if (item_->host() == StatusNotifierItem::Host::GnomeShell)
            xml += QStringLiteral("<property name=\"Menu\" type=\"o\" access=\"read\"/>");
        xml += QStringLiteral(
            "<method name=\"Activate\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
            "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
            "<method name=\"SecondaryActivate\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
            "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
            "<method name=\"ContextMenu\"><arg name=\"x\" type=\"i\" direction=\"in\"/>"
            "<arg name=\"y\" type=\"i\" direction=\"in\"/></method>"
            "<method name=\"ProvideXdgActivationToken\"><arg name=\"token\" type=\"s\" direction=\"in\"/>"
            "</method>"
            "<method name=\"XAyatanaSecondaryActivate\"><arg name=\"timestamp\" type=\"u\" direction=\"in\"/>"
            "</method>"
            "<method name=\"Scroll\"><arg name=\"delta\" type=\"i\" direction=\"in\"/>"
            "<arg name=\"orientation\" type=\"s\" direction=\"in\"/></method>"
            "<signal name=\"NewTitle\"/><signal name=\"NewIcon\"/><signal name=\"NewAttentionIcon\"/>"
            "<signal name=\"NewOverlayIcon\"/><signal name=\"NewToolTip\"/>"
            "<signal name=\"NewStatus\"><arg name=\"status\" type=\"s\"/></signal>"
            "</interface>"
            "<interface name=\"org.freedesktop.DBus.Properties\">"
            "<method name=\"Get\"><arg name=\"interface_name\" type=\"s\" direction=\"in\"/>"
            "<arg name=\"property_name\" type=\"s\" direction=\"in\"/>"
            "<arg name=\"value\" type=\"v\" direction=\"out\"/></method>"
            "<method name=\"GetAll\"><arg name=\"interface_name\" type=\"s\" direction=\"in\"/>"
            "<arg name=\"props\" type=\"a{sv}\" direction=\"out\"/></method>"
            "<method name=\"Set\"><arg name=\"interface_name\" type=\"s\" direction=\"in\"/>"
            "<arg name=\"property_name\" type=\"s\" direction=\"in\"/>"
            "<arg name=\"value\" type=\"v\" direction=\"in\"/></method>"
            "<signal name=\"PropertiesChanged\"><arg name=\"interface_name\" type=\"s\"/>"
            "<arg name=\"changed_properties\" type=\"a{sv}\"/>"
            "<arg name=\"invalidated_properties\" type=\"as\"/></signal>"
            "</interface>");
        return xml;
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        const QString interface = message.interface();
        const QString member = message.member();
        if (interface == kPropertiesInterface)
            return properties(message, connection);
        if (!interface.isEmpty() && interface != kItemInterface)
            return unknownMethod(message, connection);
        if (member == QLatin1String("ProvideXdgActivationToken") && message.arguments().size() == 1) {
            if (!item_->mayAnswer(message.service(), kReplyOverhead))
                return true;
            connection.send(message.createReply());
            // The host's leave to bring a window forward on Wayland, sent just before the
            // activation it belongs to (the window that activation opens). Tokens are short
            // printable ASCII; anything else is no token.
            const QString token = message.arguments().constFirst().toString();
            const bool printable = std::all_of(
                token.begin(), token.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
            if (!token.isEmpty() && printable && token.size() <= 1024)
                Q_EMIT item_->activationTokenProvided(token);
            return true;
        }
        QSystemTrayIcon::ActivationReason reason;
        if (member == QLatin1String("Activate"))
            reason = item_->host() == StatusNotifierItem::Host::GnomeShell ? QSystemTrayIcon::DoubleClick
                                                                           : QSystemTrayIcon::Trigger;
        else if (member == QLatin1String("SecondaryActivate") ||
                 member == QLatin1String("XAyatanaSecondaryActivate"))
            reason = QSystemTrayIcon::MiddleClick;
        else if (member == QLatin1String("ContextMenu"))
            reason = QSystemTrayIcon::Context;
        else if (member == QLatin1String("Scroll"))
            reason = QSystemTrayIcon::Unknown;
        else
            return unknownMethod(message, connection);
        if (!item_->mayAnswer(message.service(), kReplyOverhead))
            return true;
        // Answered first: what the activation starts may hold the event loop (a phrase).
        connection.send(message.createReply());
        // One that comes while a phrase is heard is acted on after it, as a click over XEmbed is.
        if (reason != QSystemTrayIcon::Unknown)
            qt::afterSound([item = QPointer<StatusNotifierItem>(item_), reason] {
                if (item)
                    Q_EMIT item->activated(reason);
            });
        return true;
    }

private:
    // Said in so many words: hosts try methods of their own and fall back only on this error.
    bool unknownMethod(const QDBusMessage& message, const QDBusConnection& connection) {
        return reply(message, connection,
                     message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                              QStringLiteral("No such method")),
                     0);
    }

    bool properties(const QDBusMessage& message, const QDBusConnection& connection) {
        const QList<QVariant> arguments = message.arguments();
        const QString member = message.member();
        if (member == QLatin1String("GetAll") && arguments.size() == 1) {
            if (arguments[0].toString() != kItemInterface && !arguments[0].toString().isEmpty())
                return reply(message, connection, message.createReply(QVariant(QVariantMap())), 0);
            QVariantMap all;
            std::size_t bytes = 0;
            for (const QString& name : names()) {
                std::size_t size = 0;
                all.insert(name, value(name, size));
                bytes += size + 32;
            }
            return reply(message, connection, message.createReply(QVariant(all)), bytes);
        }
        if (member == QLatin1String("Get") && arguments.size() == 2) {
            const QString name = arguments[1].toString();
            if (arguments[0].toString() != kItemInterface || !names().contains(name))
                return reply(
                    message, connection,
                    message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                                             QStringLiteral("No such property")),
                    0);
            std::size_t bytes = 0;
            const QVariant got = value(name, bytes);
            return reply(message, connection, message.createReply(QVariant::fromValue(QDBusVariant(got))),
                         bytes);
        }
        if (member == QLatin1String("Set"))
            return reply(
                message, connection,
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                                         QStringLiteral("The item's properties are read-only")),
                0);
        return false;
    }

    bool reply(const QDBusMessage& message, const QDBusConnection& connection, const QDBusMessage& answer,
               std::size_t bytes) {
        if (item_->mayAnswer(message.service(), bytes + kReplyOverhead))
            connection.send(answer);
        return true;
    }

    QStringList names() const {
        QStringList list{QStringLiteral("Category"),
                         QStringLiteral("Id"),
                         QStringLiteral("Title"),
                         QStringLiteral("Status"),
                         QStringLiteral("WindowId"),
                         QStringLiteral("ItemIsMenu"),
                         QStringLiteral("IconName"),
                         QStringLiteral("IconPixmap"),
                         QStringLiteral("OverlayIconName"),
                         QStringLiteral("OverlayIconPixmap"),
                         QStringLiteral("AttentionIconName"),
                         QStringLiteral("AttentionIconPixmap"),
                         QStringLiteral("AttentionMovieName"),
                         QStringLiteral("ToolTip")};
        if (item_->host() == StatusNotifierItem::Host::GnomeShell)
            list << QStringLiteral("Menu");
        return list;
    }

    QVariant value(const QString& name, std::size_t& bytes) const {
        bytes = 16;
        if (name == QLatin1String("Category"))
            return QStringLiteral("ApplicationStatus");
        if (name == QLatin1String("Id"))
            return QCoreApplication::applicationName();
        if (name == QLatin1String("Title"))
            return QGuiApplication::applicationDisplayName();
        if (name == QLatin1String("Status"))
            return QStringLiteral("Active");
        if (name == QLatin1String("WindowId"))
            return 0;
        if (name == QLatin1String("ItemIsMenu"))
            return false;
        if (name == QLatin1String("IconName"))
            return themedIconName();
        if (name == QLatin1String("IconPixmap")) {
            bytes += sizeOf(images());
            return QVariant::fromValue(images());
        }
        if (name == QLatin1String("OverlayIconPixmap") || name == QLatin1String("AttentionIconPixmap"))
            return QVariant::fromValue(ItemImages());
        if (name == QLatin1String("ToolTip")) {
            bytes += static_cast<std::size_t>(item_->toolTip().size()) * 2 + 32;
            return QVariant::fromValue(ItemToolTip{{}, {}, item_->toolTip(), {}});
        }
        if (name == QLatin1String("Menu"))
            return QVariant::fromValue(QDBusObjectPath(kMenuPath));
        return QString();
    }

    StatusNotifierItem* item_;
    mutable std::optional<ItemImages> images_;
};

StatusNotifierItem::StatusNotifierItem(QDBusConnection bus, Host host, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), host_(host), object_(new StatusNotifierItemObject(this)) {
    qDBusRegisterMetaType<ItemImage>();
    qDBusRegisterMetaType<ItemImages>();
    qDBusRegisterMetaType<ItemToolTip>();
    clock_.start();
    // The name the protocol asks for: one per process and item.
    static int items = 0;
    serviceName_ = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(++items);
    // From any sender: naming the watcher would make QtDBus ask the bus for its owner and wait
    // for the answer. A stray copy of the signal costs at most a few registrations.
    if (bus_.isConnected()) {
        bus_.connect(QString(), kWatcherPath, kWatcherService,
                     QStringLiteral("StatusNotifierItemUnregistered"), this,
                     SLOT(watcherDroppedItem(QString)));
        bus_.connect(QString(), kWatcherPath, kWatcherService, QStringLiteral("StatusNotifierHostRegistered"),
                     this, SLOT(watcherGotHost()));
    }
}

StatusNotifierItem::~StatusNotifierItem() {
    unregister();
    if (exported_)
        bus_.unregisterObject(kItemPath);
}

bool StatusNotifierItem::registerWithWatcher() {
    if (!bus_.isConnected())
        return false;
    if (!exported_) {
        exported_ = bus_.registerVirtualObject(kItemPath, object_);
        if (!exported_) {
            qWarning("tray: cannot offer %s on the session bus", qPrintable(kItemPath.toString()));
            return false;
        }
    }
    wanted_ = true;
    reRegistrations_ = 0; // a new watcher, or the first
    if (owned_)
        registerOnceHosted();
    else if (!asking_) {
        asking_ = true;
        QDBusMessage call =
            QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService, QStringLiteral("RequestName"));
        call << serviceName_ << kDoNotQueue;
        auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call, kBusCallTimeoutMs), this);
        const std::uint64_t generation = generation_;
        connect(pending, &QDBusPendingCallWatcher::finished, this,
                [this, generation](QDBusPendingCallWatcher* done) {
                    const QDBusPendingReply<uint> reply = *done;
                    done->deleteLater();
                    asking_ = false;
                    if (reply.isError())
                        qWarning("tray: no answer from the session bus for %s: %s", qPrintable(serviceName_),
                                 qPrintable(reply.error().message()));
                    nameAnswered(generation, !reply.isError() && (reply.value() == kPrimaryOwner ||
                                                                  reply.value() == kAlreadyOwner));
                });
    }
    return true;
}

void StatusNotifierItem::nameAnswered(std::uint64_t generation, bool owned) {
    if (owned)
        owned_ = true;
    // Given back meanwhile (or asked for again): the latest wish holds.
    if (generation != generation_ || !wanted_) {
        if (!wanted_)
            unregister();
        else if (owned_)
            registerOnceHosted();
        return;
    }
    if (owned_)
        registerOnceHosted();
}

void StatusNotifierItem::registerOnceHosted() {
    // A host that registers with the watcher after the item may never hear of the item: waybar's
    // reads the items and starts listening for new ones only once the watcher has answered its
    // registration, and misses one that registered in between. Every host registers first (KDE's
    // items, too, wait for one); a watcher that cannot say whether it has one is taken as having
    // one.
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kPropertiesInterface,
                                                       QStringLiteral("Get"));
    call << QString(kWatcherService) << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call, kBusCallTimeoutMs), this);
    const std::uint64_t generation = generation_;
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher* done) {
                const QDBusPendingReply<QDBusVariant> reply = *done;
                done->deleteLater();
                if (generation != generation_ || !wanted_ || !owned_)
                    return;
                const QVariant hosted = reply.isError() ? QVariant() : reply.value().variant();
                awaitingHost_ = hosted.typeId() == QMetaType::Bool && !hosted.toBool();
                if (!awaitingHost_)
                    registerName();
            });
}

void StatusNotifierItem::watcherGotHost() {
    if (!awaitingHost_ || !wanted_ || !owned_)
        return;
    awaitingHost_ = false;
    registerName();
}

void StatusNotifierItem::registerName() {
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    // GNOME Shell's host, given the bus name, also watches the name, and its first news of it
    // races the host's first read of the item: on a loaded machine the news came second, wiped
    // what was read, and the host's own read again failed, so the item was dropped (each time it
    // registered again) or kept and never drawn. Given the object's path it goes by the
    // connection alone, as for the items of libappindicator; every watcher takes either.
    call << (host_ == Host::GnomeShell ? QString(kItemPath) : serviceName_);
    // Never wait for the watcher on the UI thread: a busy panel would freeze the clock. GNOME
    // Shell's answers only once it has read the item, which on a loaded machine takes seconds;
    // nothing waits for the answer but the warning.
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call, kWatcherAnswerTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        const QDBusPendingReply<> reply = *done;
        if (reply.isError())
            qWarning("tray: the StatusNotifierWatcher refused %s: %s", qPrintable(serviceName_),
                     qPrintable(reply.error().message()));
        done->deleteLater();
    });
}

void StatusNotifierItem::watcherDroppedItem(const QString& item) {
    // The watcher names the item as it was registered (our name), or by the bus's unique name
    // and path when it found the item itself.
    if (!wanted_ || !owned_ ||
        (item != serviceName_ && !item.startsWith(bus_.baseService() + QLatin1Char('@')) &&
         !item.startsWith(bus_.baseService() + QLatin1Char('/'))))
        return;
    if (reRegistrations_ >= kMaxReRegistrations) {
        if (reRegistrations_++ == kMaxReRegistrations)
            qWarning("tray: the StatusNotifierWatcher keeps dropping %s; not asking it again",
                     qPrintable(serviceName_));
        return;
    }
    const int waitMs = kReRegisterFirstMs << reRegistrations_++;
    const std::uint64_t generation = generation_;
    QTimer::singleShot(waitMs, this, [this, generation] {
        if (generation == generation_ && wanted_ && owned_)
            registerName();
    });
}

void StatusNotifierItem::unregister() {
    const bool had = wanted_ || owned_;
    wanted_ = false;
    awaitingHost_ = false;
    ++generation_;
    if (!had || !owned_)
        return;
    owned_ = false;
    if (!bus_.isConnected())
        return;
    // Sent, not waited for: at the program's end the bus frees the name anyway.
    QDBusMessage call =
        QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService, QStringLiteral("ReleaseName"));
    call << serviceName_;
    call.setAutoStartService(false);
    bus_.asyncCall(call, kBusCallTimeoutMs);
}

void StatusNotifierItem::setIcon(const QIcon& icon) {
    icon_ = icon;
    object_->iconChanged();
    emitItemSignal("NewIcon");
}

void StatusNotifierItem::setToolTip(const QString& toolTip) {
    if (toolTip == toolTip_)
        return;
    toolTip_ = toolTip;
    emitItemSignal("NewToolTip");
}

void StatusNotifierItem::emitItemSignal(const char* name) {
    if (!owned_ || !bus_.isConnected())
        return;
    bus_.send(QDBusMessage::createSignal(kItemPath, kItemInterface, QLatin1String(name)));
}

bool StatusNotifierItem::mayAnswer(const QString& peer, std::size_t bytes) {
    const qint64 now = clock_.elapsed();
    if (budget_.allow(peer.toStdString(), bytes, now))
        return true;
    if (lastDropWarningMs_ < 0 || now - lastDropWarningMs_ > 10000) {
        lastDropWarningMs_ = now;
        qWarning("tray: %s asks faster than it reads its answers; its requests are dropped for now",
                 qPrintable(peer));
    }
    return false;
}

} // namespace platform::qt
