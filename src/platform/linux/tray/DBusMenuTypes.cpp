/*
 * Teaches QtDBus to marshal the menu structs to and from D-Bus messages. Registration ties each
 * type to its pair of stream operators, which QtDBus then calls whenever such a value is sent or
 * received, so it has to come first. Within a pair, both operators must visit the fields in the
 * same order, because that order is also the type's D-Bus signature. Only the layout node is
 * recursive, with its children wrapped in variants.
 */
#include "platform/linux/tray/DBusMenuTypes.h"

#include <QDBusMetaType>

namespace lumeno::platform {

namespace {

// Must match what the node's operator<< writes: id, property map, array of variants. If the two
// drift apart, reading drops every child.
constexpr const char* layoutNodeSignature = "(ia{sv}av)";

} // namespace

void registerDBusMenuTypes()
{
    qDBusRegisterMetaType<MenuLayoutNode>();
    qDBusRegisterMetaType<MenuItemProperties>();
    qDBusRegisterMetaType<QList<MenuItemProperties>>();
    qDBusRegisterMetaType<MenuItemRemovedProperties>();
    qDBusRegisterMetaType<QList<MenuItemRemovedProperties>>();
    qDBusRegisterMetaType<MenuEvent>();
    qDBusRegisterMetaType<QList<MenuEvent>>();
    // Needs no operators here, since QtDBus streams nested lists itself, but a shortcut inside a
    // property map's variant cannot be sent unregistered.
    qDBusRegisterMetaType<MenuShortcut>();
}

QDBusArgument& operator<<(QDBusArgument& argument, const MenuLayoutNode& node)
{
    argument.beginStructure();
    argument << node.id << node.properties;
    // Children travel as variants, each holding a node of the same shape.
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const MenuLayoutNode& child : node.children) {
        argument << QDBusVariant(QVariant::fromValue(child));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, MenuLayoutNode& node)
{
    argument.beginStructure();
    argument >> node.id >> node.properties;
    // A reused node would otherwise keep its old children, as the loop only appends.
    node.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        // Moves past the element before any check, so skipping a child cannot stall the loop.
        argument >> child;
        // QtDBus checked the signature of the whole layout, but not what each
        // child's variant holds: the sender chose that. Reading anything but
        // a node as one would make libdbus read the wrong types and abort, so
        // such a child is left out.
        const QVariant value = child.variant();
        // Structs arrive still packed as a QDBusArgument, while a basic value such as an int
        // arrives already decoded and is skipped here.
        if (value.metaType() != QMetaType::fromType<QDBusArgument>()) {
            continue;
        }
        const auto childArgument = value.value<QDBusArgument>();
        if (childArgument.currentSignature() != QLatin1String(layoutNodeSignature)) {
            continue;
        }
        MenuLayoutNode childNode;
        // Recurses, so grandchildren pass the same checks.
        childArgument >> childNode;
        node.children.push_back(std::move(childNode));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const MenuItemProperties& item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, MenuItemProperties& item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const MenuItemRemovedProperties& item)
{
    argument.beginStructure();
    argument << item.id << item.names;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, MenuItemRemovedProperties& item)
{
    argument.beginStructure();
    argument >> item.id >> item.names;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const MenuEvent& event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, MenuEvent& event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

} // namespace lumeno::platform
