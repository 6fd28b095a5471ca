// SPDX-License-Identifier: MIT
#include "platform/qt/app/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace platform {
namespace {

// The running clock answers from its event loop once its window is built; that is quick, but a
// loaded machine at login is slow.
constexpr int kShowReplyTimeoutMs = 10000;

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

    const QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), objectPath(),
                                                             QStringLiteral("org.example.pelmar_clock.Clock"),
                                                             QStringLiteral("ShowApp"));
    const QDBusMessage answer = bus.call(call, QDBus::Block, kShowReplyTimeoutMs);
    return answer.type() == QDBusMessage::ReplyMessage ? Claim::OtherShown : Claim::OtherSilent;
}

void SingleInstance::ShowApp() {
    Q_EMIT showRequested();
}

} // namespace platform
