#include "platform/linux/desktop/RunningInstance.h"

#include "platform/linux/desktop/ApplicationBusObject.h"
#include "platform/linux/desktop/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>

namespace lumeno::platform {

RunningInstance::RunningInstance(QDBusConnection bus, const std::string& identifier, std::chrono::milliseconds timeout)
    : bus(std::move(bus)), service(QString::fromStdString(identifier)), path(SingleInstance::objectPath(identifier)),
      timeout(timeout)
{
}

std::optional<std::string> RunningInstance::activate(const QVariantMap& platformData) const
{
    return call(QStringLiteral("Activate"), {platformData});
}

std::optional<std::string> RunningInstance::performAction(const std::string& name) const
{
    return call(QStringLiteral("ActivateAction"), {QString::fromStdString(name), QVariantList(), QVariantMap()});
}

bool RunningInstance::isRunning() const
{
    const QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    return daemon && daemon->isServiceRegistered(service).value();
}

QVariantMap RunningInstance::platformDataFromEnvironment()
{
    QVariantMap data;
    if (const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN"); !token.isEmpty()) {
        data.insert(QStringLiteral("activation-token"), token);
    }
    if (const QString startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID"); !startupId.isEmpty()) {
        data.insert(QStringLiteral("desktop-startup-id"), startupId);
    }
    return data;
}

std::optional<std::string> RunningInstance::call(const QString& method, const QVariantList& arguments) const
{
    if (!bus.isConnected()) {
        return "There is no session bus to reach Lumeno on.";
    }
    QDBusMessage message = QDBusMessage::createMethodCall(service, path,
                                                          QString::fromLatin1(ApplicationBusObject::interfaceName), method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, static_cast<int>(timeout.count()));
    if (reply.type() != QDBusMessage::ErrorMessage) {
        return std::nullopt;
    }
    switch (QDBusError(reply).type()) {
    case QDBusError::ServiceUnknown:
        return "Lumeno is not running.";
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return "Lumeno is running but does not answer.";
    default:
        return reply.errorMessage().toStdString();
    }
}

} // namespace lumeno::platform
