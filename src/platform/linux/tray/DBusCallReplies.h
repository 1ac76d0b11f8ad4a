#pragma once

#include <QDBusMessage>
#include <QString>
#include <QVariantMap>

namespace lumeno::platform {

// Answers for the calls that our exported objects receive. Every call gets
// one, an error included: a peer that waits for an answer must never hang
// on us, and a peer that sent nonsense must learn why.

// The call's arguments do not have the signature the method takes.
QDBusMessage wrongArgumentsReply(const QDBusMessage& call, const QString& expectedSignature);
// The object has no such method on that interface.
QDBusMessage unknownMethodReply(const QDBusMessage& call);
// Answers org.freedesktop.DBus.Properties (Get, GetAll, Set) for one
// interface whose properties are all read-only.
QDBusMessage propertiesReply(const QDBusMessage& call, const QString& interface, const QVariantMap& properties);

// Answers org.freedesktop.DBus.Introspectable.Introspect for an object with
// one interface of its own (`interfaceXml`, an <interface> element) besides
// the standard ones.
QDBusMessage introspectionReply(const QDBusMessage& call, const QString& interfaceXml);

} // namespace lumeno::platform
