// SPDX-License-Identifier: MIT
#include "platform/qt/app/SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QPointer>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::qt {
namespace {

// The running clock answers from its event loop once its window is built; that is quick, but a
// loaded machine at login is slow.
constexpr int kShowReplyTimeoutMs = 10000;
// Tokens are short printable ASCII (a few dozen characters; a startup id with its host and time
// under 200): anything else is not a token, comes from no launcher, and goes no further than here.
constexpr qsizetype kMaxTokenLength = 1024;

const QString kActivationToken = QStringLiteral("activation-token");
const QString kStartupId = QStringLiteral("desktop-startup-id");

QString tokenIn(const QVariantMap& platformData, const QString& key) {
    const QVariant value = platformData.value(key);
    if (value.typeId() != QMetaType::QString)
        return QString();
    const QString token = value.toString();
    const bool printable = std::all_of(token.begin(), token.end(),
                                       [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
    return printable && token.size() <= kMaxTokenLength ? token : QString();
}

// RequestName's flag and answer (the D-Bus specification): no queueing behind an owner; owned.
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;

// The claim as one blocking sequence, for the claim's own thread (each call through the
// connection is safe from any thread): connect, put the object in place, ask for the name, and
// where another has it, ask that one to show its window.
SingleInstance::Claim claimName(const QPointer<SingleInstance>& object) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !object)
        return SingleInstance::Claim::NoSessionBus;
    // The object is in place before the name is taken, so a start that finds the name taken
    // always finds the object behind it. Its calls are delivered on the object's own thread.
    bus.registerObject(SingleInstance::objectPath(), object, QDBusConnection::ExportScriptableSlots);
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << SingleInstance::serviceName() << kDoNotQueue;
    const QDBusMessage reply = bus.call(request);
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toUInt() == kPrimaryOwner)
        return SingleInstance::Claim::Owner;
    bus.unregisterObject(SingleInstance::objectPath());
    if (reply.type() != QDBusMessage::ReplyMessage)
        return SingleInstance::Claim::NoSessionBus;

    QDBusMessage call = QDBusMessage::createMethodCall(
        SingleInstance::serviceName(), SingleInstance::objectPath(),
        QStringLiteral("org.example.pelmar_clock.Clock"), QStringLiteral("ShowApp"));
    call << SingleInstance::platformDataFromEnvironment();
    QDBusMessage answer = bus.call(call, QDBus::Block, kShowReplyTimeoutMs);
    // A clock of an earlier version knows only the request without arguments.
    if (answer.type() == QDBusMessage::ErrorMessage &&
        (answer.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod") ||
         answer.errorName() == QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"))) {
        call.setArguments({});
        answer = bus.call(call, QDBus::Block, kShowReplyTimeoutMs);
    }
    return answer.type() == QDBusMessage::ReplyMessage ? SingleInstance::Claim::OtherShown
                                                       : SingleInstance::Claim::OtherSilent;
}

} // namespace

// Shared with the claim's thread, which may outlive the object when the bus hangs.
struct SingleInstance::Pending {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Claim> result;
    bool gaveUp = false;
    bool started = false;
};

QString SingleInstance::serviceName() {
    return QStringLiteral("org.example.pelmar_clock");
}

QString SingleInstance::objectPath() {
    return QStringLiteral("/org/example/pelmar_clock");
}

SingleInstance::SingleInstance(QObject* parent) : QObject(parent), pending_(std::make_shared<Pending>()) {}

SingleInstance::~SingleInstance() {
    // A claim still under way finds nobody to tell.
    const std::lock_guard lock(pending_->mutex);
    pending_->gaveUp = true;
}

void SingleInstance::startClaim() {
    {
        const std::lock_guard lock(pending_->mutex);
        if (pending_->started)
            return;
        pending_->started = true;
    }
    // Detached: where the bus never answers, nothing may wait for this thread, not even the end.
    std::thread([pending = pending_, self = QPointer<SingleInstance>(this)] {
        const Claim result = claimName(self);
        std::unique_lock lock(pending->mutex);
        pending->result = result;
        const bool late = pending->gaveUp;
        lock.unlock();
        pending->done.notify_all();
        if (late && (result == Claim::OtherShown || result == Claim::OtherSilent) &&
            QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self] {
                if (self)
                    Q_EMIT self->otherClockFound();
            });
    }).detach();
}

SingleInstance::Claim SingleInstance::claim(std::chrono::milliseconds bound) {
    startClaim();
    std::unique_lock lock(pending_->mutex);
    if (!pending_->done.wait_for(lock, bound, [this] { return pending_->result.has_value(); })) {
        pending_->gaveUp = true;
        return Claim::BusSilent;
    }
    return *pending_->result;
}

QVariantMap SingleInstance::platformDataFromEnvironment() {
    QVariantMap platformData;
    const QString activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    if (!activationToken.isEmpty())
        platformData.insert(kActivationToken, activationToken);
    const QString startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    if (!startupId.isEmpty())
        platformData.insert(kStartupId, startupId);
    return platformData;
}

void SingleInstance::ShowApp(const QVariantMap& platformData) {
    Q_EMIT showRequested(tokenIn(platformData, kActivationToken), tokenIn(platformData, kStartupId));
}

void SingleInstance::ShowApp() {
    Q_EMIT showRequested(QString(), QString());
}

} // namespace platform::qt
