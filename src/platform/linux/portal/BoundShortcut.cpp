#include "platform/linux/portal/BoundShortcut.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>

namespace lumeno::platform::portal {

std::vector<BoundShortcut> boundShortcuts(const PortalShortcuts& shortcuts)
{
    std::vector<BoundShortcut> bound;
    bound.reserve(static_cast<std::size_t>(shortcuts.size()));
    for (const PortalShortcut& shortcut : shortcuts) {
        BoundShortcut entry{.id = shortcut.id, .triggerDescription = std::nullopt};
        const auto trigger = shortcut.properties.constFind(QStringLiteral("trigger_description"));
        if (trigger != shortcut.properties.constEnd()) {
            entry.triggerDescription = trigger->toString();
        }
        bound.push_back(std::move(entry));
    }
    return bound;
}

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
    return boundShortcuts(qdbus_cast<PortalShortcuts>(argument));
}

} // namespace lumeno::platform::portal
