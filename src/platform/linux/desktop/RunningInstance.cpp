/*
 * Calls the application object of the Lumeno that owns the bus name and turns the D-Bus reply into
 * a Result. activate() and performAction() supply only the call itself; answer() checks the
 * connection, builds a proxy for the request, blocks for the reply and sorts the errors.
 * isRunning() asks the bus daemon instead, so its answer may be outdated by the time a call is
 * made.
 */
#include "platform/linux/desktop/RunningInstance.h"

#include "platform/linux/desktop/SingleInstance.h"

#include "ApplicationProxy.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusPendingReply>

namespace lumeno::platform {

// The path comes from the same function that SingleInstance registers its object with, so both
// ends agree on it.
RunningInstance::RunningInstance(QDBusConnection bus, const std::string& identifier, std::chrono::milliseconds timeout)
    : bus(std::move(bus)), service(QString::fromStdString(identifier)), path(SingleInstance::objectPath(identifier)),
      timeout(timeout)
{
}

Result<void, RunningInstance::CallFailure> RunningInstance::activate(const QVariantMap& platformData) const
{
    return answer([&](ApplicationProxy& running) { return running.Activate(platformData); });
}

Result<void, RunningInstance::CallFailure> RunningInstance::performAction(const std::string& name) const
{
    return answer([&](ApplicationProxy& running) {
        return running.ActivateAction(QString::fromStdString(name), QVariantList(), QVariantMap());
    });
}

Result<void, RunningInstance::CallFailure> RunningInstance::answer(const std::function<QDBusPendingReply<>(ApplicationProxy&)>& call) const
{
    if (!bus.isConnected()) {
        return Failure(CallFailure{CallFailure::Reason::notRunning, "There is no session bus to reach Lumeno on."});
    }
    ApplicationProxy running(service, path, bus);
    running.setTimeout(static_cast<int>(timeout.count()));
    QDBusPendingReply<> reply = call(running);
    // The outcome is known only once the reply has finished, so the error checks have to come
    // after this wait.
    reply.waitForFinished();
    if (!reply.isError()) {
        return {};
    }
    switch (reply.error().type()) {
    case QDBusError::ServiceUnknown:
        return Failure(CallFailure{CallFailure::Reason::notRunning, "Lumeno is not running."});
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return Failure(CallFailure{CallFailure::Reason::noAnswer, "Lumeno is running but does not answer."});
    default:
        // Any other error keeps the text that came with it, for the caller to pass on.
        return Failure(CallFailure{CallFailure::Reason::refused, reply.error().message().toStdString()});
    }
}

bool RunningInstance::isRunning() const
{
    const QDBusConnectionInterface* daemon = bus.isConnected() ? bus.interface() : nullptr;
    return daemon && daemon->isServiceRegistered(service).value();
}

QVariantMap RunningInstance::platformDataFromEnvironment()
{
    QVariantMap data;
    // An unset variable reads as an empty string, so unset and empty tokens are both left out and
    // the map may end up empty.
    if (const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN"); !token.isEmpty()) {
        data.insert(QStringLiteral("activation-token"), token);
    }
    if (const QString startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID"); !startupId.isEmpty()) {
        data.insert(QStringLiteral("desktop-startup-id"), startupId);
    }
    return data;
}

} // namespace lumeno::platform
