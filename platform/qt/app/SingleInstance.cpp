// SPDX-License-Identifier: MIT
#include "platform/qt/app/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <algorithm>

namespace platform {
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

} // namespace

QString SingleInstance::serviceName() {
    return QStringLiteral("org.example.pelmar_clock");
}

QString SingleInstance::objectPath() {
    return QStringLiteral("/org/example/pelmar_clock");
}

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::Claim SingleInstance::claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return Claim::NoSessionBus;
    // The object is in place before the name is taken, so a start that finds the name taken
    // always finds the object behind it.
    bus.registerObject(objectPath(), this, QDBusConnection::ExportScriptableSlots);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(serviceName(), QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return Claim::Owner;
    bus.unregisterObject(objectPath());
    if (!reply.isValid())
        return Claim::NoSessionBus;

    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), objectPath(),
                                                       QStringLiteral("org.example.pelmar_clock.Clock"),
                                                       QStringLiteral("ShowApp"));
    call << platformDataFromEnvironment();
    QDBusMessage answer = bus.call(call, QDBus::Block, kShowReplyTimeoutMs);
    // A clock of an earlier version knows only the request without arguments.
    if (answer.type() == QDBusMessage::ErrorMessage &&
        (answer.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod") ||
         answer.errorName() == QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"))) {
        call.setArguments({});
        answer = bus.call(call, QDBus::Block, kShowReplyTimeoutMs);
    }
    return answer.type() == QDBusMessage::ReplyMessage ? Claim::OtherShown : Claim::OtherSilent;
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

} // namespace platform
