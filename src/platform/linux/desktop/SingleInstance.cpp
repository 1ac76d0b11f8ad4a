/*
 * Claims the identifier as a name on the session bus and exports the application object beside it,
 * or learns that another process holds the name. claim() and release() share result and
 * objectRegistered: release() undoes whatever part of a claim took place, so claim() starts with
 * it and also backs out through it. After follow(), a fresh connection arrives in moveTo(), which
 * releases on the old one before it claims on the new.
 */
#include "platform/linux/desktop/SingleInstance.h"

#include "platform/linux/desktop/ApplicationBusObject.h"
#include "platform/linux/desktop/ApplicationObjectPath.h"
#include "platform/linux/bus/SessionConnection.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

#include <unistd.h>

namespace lumeno::platform {

SingleInstance::SingleInstance(QDBusConnection bus, std::string identifier)
    : bus(std::move(bus)), identifier(std::move(identifier)),
      object(std::make_unique<ApplicationBusObject>(actionTable))
{
}

SingleInstance::~SingleInstance()
{
    release();
}

SingleInstance::Claim SingleInstance::claim()
{
    release();
    if (!bus.isConnected() || identifier.empty()) {
        return result = Claim::unavailable;
    }
    const QString path = objectPath(identifier);
    // The object comes first: a caller that sees the name must find it.
    objectRegistered = bus.registerObject(path, object.get(), QDBusConnection::ExportAdaptors);
    if (!objectRegistered) {
        return result = Claim::unavailable;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        QString::fromStdString(identifier), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        release();
        return result = Claim::unavailable;
    }
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        // The object went up before the name was asked for, so losing the name means taking the
        // object down too.
        release();
        return result = Claim::alreadyRunning;
    }
    return result = Claim::primary;
}

void SingleInstance::follow(const SessionConnection& session)
{
    session.follow(following, [this](QDBusConnection fresh) { moveTo(std::move(fresh)); });
}

void SingleInstance::moveTo(QDBusConnection fresh)
{
    // Only a claim that was ours is made again: a process that stepped
    // aside stays aside.
    const bool wasPrimary = result == Claim::primary;
    // The old daemon took the name with it; this forgets the object there.
    release();
    // release() works on the current bus, so the connection may be replaced only after it.
    bus = std::move(fresh);
    if (wasPrimary) {
        onReclaimed(claim());
    }
}

std::vector<ProcessID> SingleInstance::runningInstances(const std::string& askedFor) const
{
    // Answered from the last claim without asking the bus: another identifier, or a claim that did
    // not succeed, gives an empty list.
    if (result == Claim::primary && askedFor == identifier) {
        return {static_cast<ProcessID>(::getpid())};
    }
    return {};
}

void SingleInstance::setOnActivate(std::function<void(const ActivationRequest&)> handler)
{
    object->onActivate = std::move(handler);
}

QString SingleInstance::objectPath(const std::string& identifier)
{
    return QString::fromStdString(applicationObjectPath(identifier));
}

void SingleInstance::release()
{
    // Only the owner has a name to give back, and only a live connection can carry the request.
    if (result == Claim::primary && bus.isConnected()) {
        bus.interface()->unregisterService(QString::fromStdString(identifier));
    }
    if (objectRegistered) {
        bus.unregisterObject(objectPath(identifier));
        objectRegistered = false;
    }
    // Wipes the outcome of the last claim, which is why moveTo() reads it before calling here.
    result = Claim::unavailable;
}

} // namespace lumeno::platform
