/*
 * Turns calls on the D-Bus Application interface into calls inside Lumeno. Activate and Open
 * reduce the platform data to focus tokens and pass them to onActivate, while ActivateAction
 * checks the name and the caller, runs the action and replies once it answers. The caller and the
 * connection come from QDBusContext, which is valid only while a D-Bus call is being handled.
 */
#include "platform/linux/desktop/ApplicationBusObject.h"

#include "ApplicationAdaptor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <unistd.h>

namespace lumeno::platform {

namespace {

std::optional<std::string> text(const QVariantMap& platformData, const char* key)
{
    const QVariant value = platformData.value(QString::fromLatin1(key));
    // A missing key, a value of another type and an empty string all count as no token: the number
    // 42 gives nullopt, not "42".
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    const QString string = value.toString();
    if (string.isEmpty()) {
        return std::nullopt;
    }
    return string.toStdString();
}

} // namespace

ApplicationBusObject::ApplicationBusObject(const ApplicationActions& actions)
    : actions(actions), adaptor(std::make_unique<ApplicationAdaptor>(this))
{
}

// Defined here because the header only declares ApplicationAdaptor, and unique_ptr needs the full
// type to delete it.
ApplicationBusObject::~ApplicationBusObject() = default;

ActivationRequest ApplicationBusObject::activationRequest(const QVariantMap& platformData)
{
    return {text(platformData, "activation-token"), text(platformData, "desktop-startup-id")};
}

void ApplicationBusObject::Activate(const QVariantMap& platformData)
{
    onActivate(activationRequest(platformData));
}

void ApplicationBusObject::Open(const QStringList&, const QVariantMap& platformData)
{
    onActivate(activationRequest(platformData));
}

void ApplicationBusObject::ActivateAction(const QString& actionName, const QVariantList& parameter,
                                          const QVariantMap&)
{
    const std::string name = actionName.toStdString();
    // Unknown names are refused first, since callersOf() would report them as open to anyone.
    if (!actions.contains(name)) {
        sendErrorReply(QString::fromLatin1(unknownActionError),
                       QStringLiteral("Lumeno has no action called \"%1\".").arg(actionName));
        return;
    }
    if (actions.callersOf(name) == ApplicationActions::Callers::sameUser && !calledBySameUser()) {
        sendErrorReply(QDBusError::AccessDenied,
                       QStringLiteral("Only the user Lumeno runs for may ask for \"%1\".").arg(actionName));
        return;
    }
    // The reply waits for the action to be done (a step, for the write to
    // the displays) without holding up the loop; it goes out over the
    // connection the call came in on.
    setDelayedReply(true);
    // The lambda holds its own copies of the connection and the message, because the call's
    // context is gone once this method returns and the answer may come later.
    actions.perform(name, parameter, [bus = connection(), call = message()](const ApplicationActions::Outcome& done) {
        bus.send(done ? call.createReply()
                      : call.createErrorReply(QString::fromLatin1(actionFailedError), QString::fromStdString(done.error())));
    });
}

bool ApplicationBusObject::calledBySameUser() const
{
    // The bus daemon vouches for the caller's user; a name it cannot place
    // is nobody's.
    const QDBusConnectionInterface* daemon = connection().interface();
    // Without a bus interface nobody can name the caller's user, so the caller counts as a
    // different one.
    if (!daemon) {
        return false;
    }
    const QDBusReply<uint> user = daemon->serviceUid(message().service());
    // isValid() comes first because value() also returns something after a failed lookup.
    return user.isValid() && user.value() == ::getuid();
}

} // namespace lumeno::platform
