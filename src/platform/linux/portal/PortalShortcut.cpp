/*
 * Teaches QtDBus to write and read a shortcut as a bus structure of its id and then its
 * properties, and registers the type for single shortcuts and for lists.
 */
#include "platform/linux/portal/PortalShortcut.h"

#include <QDBusMetaType>

namespace lumeno::platform::portal {

void registerPortalShortcutTypes()
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcuts>();
}

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    // The order must match the writer's, as the structure carries no field names.
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace lumeno::platform::portal
