/*
 * Builds the replies to D-Bus method calls that an object answers by hand: property reads,
 * introspection, and errors for calls it cannot serve. Each function turns the incoming call into
 * a reply message and returns it; sending it is left to the caller. The property and introspection
 * functions choose by member name, then check the signature, and fall back on the two error
 * builders. They do not look at the call's interface, so the caller must have routed the call by
 * it already.
 */
#include "platform/linux/tray/DBusCallReplies.h"

#include <QDBusError>
#include <QDBusVariant>

namespace lumeno::platform {

namespace {

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

QDBusMessage wrongArgumentsReply(const QDBusMessage& call, const QString& expectedSignature)
{
    // The four values go into one arg() call, so a percent sign inside one of them is not taken
    // for a placeholder. GetAll called with two strings yields: takes arguments of type "s", not
    // "ss".
    return call.createErrorReply(QDBusError::InvalidArgs,
                                 QStringLiteral("%1.%2 takes arguments of type \"%3\", not \"%4\"")
                                     .arg(call.interface(), call.member(), expectedSignature, call.signature()));
}

QDBusMessage unknownMethodReply(const QDBusMessage& call)
{
    return call.createErrorReply(QDBusError::UnknownMethod,
                                 QStringLiteral("No method %1.%2 on %3").arg(call.interface(), call.member(), call.path()));
}

QDBusMessage propertiesReply(const QDBusMessage& call, const QString& interface, const QVariantMap& properties)
{
    const QString& member = call.member();
    const QList<QVariant> arguments = call.arguments();
    if (member == QLatin1String("GetAll")) {
        // The signature check must come before arguments.at(0), which requires that the argument
        // exists.
        if (call.signature() != QLatin1String("s")) {
            return wrongArgumentsReply(call, QStringLiteral("s"));
        }
        // Other interfaces of the object have no properties.
        return call.createReply(arguments.at(0).toString() == interface ? properties : QVariantMap());
    }
    if (member == QLatin1String("Get")) {
        if (call.signature() != QLatin1String("ss")) {
            return wrongArgumentsReply(call, QStringLiteral("ss"));
        }
        const QString name = arguments.at(1).toString();
        const auto found = properties.constFind(name);
        // A wrong interface and an unknown name get the same error, which quotes the interface the
        // caller asked for, not the one served here.
        if (arguments.at(0).toString() != interface || found == properties.constEnd()) {
            return call.createErrorReply(QDBusError::UnknownProperty,
                                         QStringLiteral("No property %1.%2").arg(arguments.at(0).toString(), name));
        }
        // Get is declared to return a variant, "v". Without the QDBusVariant wrapper the reply
        // would carry the bare type, such as "s" for a text.
        return call.createReply(QVariant::fromValue(QDBusVariant(*found)));
    }
    // Refused before its arguments are looked at, so a malformed Set gets the read-only error too.
    if (member == QLatin1String("Set")) {
        return call.createErrorReply(QDBusError::PropertyReadOnly,
                                     QStringLiteral("The properties of %1 are read-only").arg(interface));
    }
    return unknownMethodReply(call);
}

QDBusMessage introspectionReply(const QDBusMessage& call, const QString& interfaceXml)
{
    if (call.member() != QLatin1String("Introspect")) {
        return unknownMethodReply(call);
    }
    if (!call.signature().isEmpty()) {
        return wrongArgumentsReply(call, QString());
    }
    // The argument types listed for Get and GetAll must agree with the signatures propertiesReply
    // checks, "ss" and "s". Set is listed as part of the standard interface, although it is
    // answered with an error.
    static const QLatin1String standardInterfaces(R"xml(  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect">
      <arg name="xml_data" type="s" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="values" type="a{sv}" direction="out"/>
    </method>
    <method name="Set">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="in"/>
    </method>
  </interface>
  <interface name="org.freedesktop.DBus.Peer">
    <method name="Ping"/>
    <method name="GetMachineId">
      <arg name="machine_uuid" type="s" direction="out"/>
    </method>
  </interface>
)xml");
    // interfaceXml is inserted as it is inside the node element, so it must consist of complete,
    // already escaped interface elements, without a node element or document type of its own.
    return call.createReply(QStringLiteral("<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection "
                                           "1.0//EN\"\n \"http://www.freedesktop.org/standards/dbus/1.0/"
                                           "introspect.dtd\">\n<node>\n") +
                            interfaceXml + standardInterfaces + QStringLiteral("</node>\n"));
}

} // namespace lumeno::platform
