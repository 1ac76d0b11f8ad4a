#include "platform/linux/portal/BoundShortcut.h"

#include <QDBusArgument>
#include <QDBusVariant>

namespace lumeno::platform::portal {

std::optional<std::vector<BoundShortcut>> decodeBoundShortcuts(const QVariant& value)
{
    // A result of a Response arrives wrapped once more, as the value of a{sv}.
    if (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        return decodeBoundShortcuts(value.value<QDBusVariant>().variant());
    }
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return std::nullopt;
    }
    const QDBusArgument argument = value.value<QDBusArgument>();
    // Checked before reading: QDBusArgument reads a mismatched type as a
    // default value, which would turn garbage into an empty id.
    if (argument.currentSignature() != QLatin1String("a(sa{sv})")) {
        return std::nullopt;
    }
    std::vector<BoundShortcut> shortcuts;
    argument.beginArray();
    while (!argument.atEnd()) {
        BoundShortcut shortcut;
        QVariantMap properties;
        argument.beginStructure();
        argument >> shortcut.id >> properties;
        argument.endStructure();
        const auto trigger = properties.constFind(QStringLiteral("trigger_description"));
        if (trigger != properties.constEnd()) {
            shortcut.triggerDescription = trigger->toString();
        }
        shortcuts.push_back(std::move(shortcut));
    }
    argument.endArray();
    return shortcuts;
}

} // namespace lumeno::platform::portal
