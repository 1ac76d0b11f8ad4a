/*
 * Passes each argument of an incoming method call through one decoding step, which runs the
 * general decoders first and then the types with a matching signature. Variants and a{sv} maps are
 * opened one level, and their contents take the same step.
 */
#include "DecoderProbe.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>

namespace lumeno::fuzzing {

DecoderProbe::DecoderProbe(QList<QMetaType> types, std::vector<ValueDecoder> decoders)
    : types(std::move(types)), decoders(std::move(decoders))
{
}

QString DecoderProbe::introspect(const QString&) const
{
    return {};
}

bool DecoderProbe::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // Returning false leaves other messages unhandled.
    if (message.type() != QDBusMessage::MethodCallMessage) {
        return false;
    }
    for (const QVariant& argument : message.arguments()) {
        decode(argument);
        if (argument.metaType() == QMetaType::fromType<QDBusVariant>()) {
            decode(argument.value<QDBusVariant>().variant());
        }
        if (argument.metaType() == QMetaType::fromType<QDBusArgument>() &&
            argument.value<QDBusArgument>().currentSignature() == QLatin1String("a{sv}")) {
            for (const QVariant& value : qdbus_cast<QVariantMap>(argument)) {
                decode(value);
            }
        }
    }
    // The reply goes out only after all decoding has finished.
    connection.send(message.createReply());
    return true;
}

void DecoderProbe::decode(const QVariant& argument) const
{
    for (const ValueDecoder& decoder : decoders) {
        decoder(argument);
    }
    // Only values QtDBus has not yet converted are still a QDBusArgument with a signature to
    // match.
    if (argument.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return;
    }
    const QString signature = argument.value<QDBusArgument>().currentSignature();
    for (const QMetaType type : types) {
        // The types must be registered with QtDBus beforehand, or they have no signature to
        // compare.
        if (signature != QLatin1String(QDBusMetaType::typeToSignature(type))) {
            continue;
        }
        // A copy reads from the start: QDBusArgument copies on read.
        QVariant value(type);
        QDBusMetaType::demarshall(argument.value<QDBusArgument>(), type, value.data());
    }
}

} // namespace lumeno::fuzzing
