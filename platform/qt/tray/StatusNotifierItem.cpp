// SPDX-License-Identifier: MIT
#include "platform/qt/tray/StatusNotifierItem.h"

#include "platform/qt/sound/SoundHold.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QtEndian>
#include <algorithm>

namespace platform {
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
} // namespace platform

Q_DECLARE_METATYPE(platform::ItemImage)
Q_DECLARE_METATYPE(platform::ItemImages)
Q_DECLARE_METATYPE(platform::ItemToolTip)

namespace platform {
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
// Hosts scale what they are given; larger images only make every icon update heavier.
constexpr int kLargestImage = 128;

ItemImages imagesOf(const QIcon& icon) {
    QList<QSize> sizes;
    for (const QSize& size : icon.availableSizes())
        if (size.width() <= kLargestImage && size.height() <= kLargestImage)
            sizes << size;
    if (sizes.isEmpty() && !icon.isNull())
        sizes = {QSize(16, 16), QSize(22, 22), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    ItemImages images;
    for (const QSize& size : sizes) {
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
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

} // namespace

/// org.kde.StatusNotifierItem as the item exports it.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QString IconName READ noName)
    Q_PROPERTY(platform::ItemImages IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ noName)
    Q_PROPERTY(platform::ItemImages OverlayIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionIconName READ noName)
    Q_PROPERTY(platform::ItemImages AttentionIconPixmap READ noImages)
    Q_PROPERTY(QString AttentionMovieName READ noName)
    Q_PROPERTY(platform::ItemToolTip ToolTip READ toolTip)
public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem* item) : QDBusAbstractAdaptor(item), item_(item) {}

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QCoreApplication::applicationName(); }
    QString title() const { return QGuiApplication::applicationDisplayName(); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    bool itemIsMenu() const { return false; }
    QString noName() const { return {}; }
    ItemImages noImages() const { return {}; }
    ItemImages iconPixmap() const { return images_; }
    ItemToolTip toolTip() const { return {{}, {}, item_->toolTip(), {}}; }

    void iconChanged() { images_ = imagesOf(item_->icon()); }

public Q_SLOTS:
    void Activate(int, int) { activate(QSystemTrayIcon::Trigger); }
    void SecondaryActivate(int, int) { activate(QSystemTrayIcon::MiddleClick); }
    void ContextMenu(int, int) { activate(QSystemTrayIcon::Context); }
    void Scroll(int, const QString&) {}

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    // A click that comes while a phrase is heard is acted on after it, as one over XEmbed is.
    void activate(QSystemTrayIcon::ActivationReason reason) {
        qt::afterSound([item = QPointer<StatusNotifierItem>(item_), reason] {
            if (item)
                Q_EMIT item->activated(reason);
        });
    }

    StatusNotifierItem* item_;
    ItemImages images_; // converted once per icon, not on every host's read
};

StatusNotifierItem::StatusNotifierItem(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), adaptor_(new StatusNotifierItemAdaptor(this)) {
    qDBusRegisterMetaType<ItemImage>();
    qDBusRegisterMetaType<ItemImages>();
    qDBusRegisterMetaType<ItemToolTip>();
    // The name the protocol asks for: one per process and item.
    static int items = 0;
    serviceName_ = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(++items);
}

StatusNotifierItem::~StatusNotifierItem() {
    unregister();
    if (exported_)
        bus_.unregisterObject(kItemPath);
}

bool StatusNotifierItem::registerWithWatcher() {
    if (!bus_.isConnected())
        return false;
    if (!exported_)
        exported_ = bus_.registerObject(kItemPath, this, QDBusConnection::ExportAdaptors);
    if (!registered_)
        registered_ = bus_.registerService(serviceName_);
    if (!exported_ || !registered_) {
        qWarning("tray: cannot offer %s on the session bus: %s", qPrintable(serviceName_),
                 qPrintable(bus_.lastError().message()));
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << serviceName_;
    // Never wait for the watcher on the UI thread: a busy panel would freeze the clock.
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        const QDBusPendingReply<> reply = *done;
        if (reply.isError())
            qWarning("tray: the StatusNotifierWatcher refused %s: %s", qPrintable(serviceName_),
                     qPrintable(reply.error().message()));
        done->deleteLater();
    });
    return true;
}

void StatusNotifierItem::unregister() {
    if (!registered_)
        return;
    registered_ = false;
    bus_.unregisterService(serviceName_);
}

void StatusNotifierItem::setIcon(const QIcon& icon) {
    icon_ = icon;
    adaptor_->iconChanged();
    if (registered_)
        Q_EMIT adaptor_->NewIcon();
}

void StatusNotifierItem::setToolTip(const QString& toolTip) {
    if (toolTip == toolTip_)
        return;
    toolTip_ = toolTip;
    if (registered_)
        Q_EMIT adaptor_->NewToolTip();
}

} // namespace platform

#include "StatusNotifierItem.moc"
