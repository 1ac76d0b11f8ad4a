#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace lumeno::platform {

// The values com.canonical.dbusmenu carries, with their D-Bus marshalling.
// Qt cannot derive these signatures by itself: the layout nests itself
// through variants, and the other three are structs in arrays.

// (ia{sv}av): one entry with its properties and, below it, its children.
struct MenuLayoutNode {
    int id = 0;
    QVariantMap properties;
    std::vector<MenuLayoutNode> children;
};

// (ia{sv}): the properties of one entry.
struct MenuItemProperties {
    int id = 0;
    QVariantMap properties;
};

// (ias): the names of properties an entry no longer has.
struct MenuItemRemovedProperties {
    int id = 0;
    QStringList names;
};

// (isvu): one event a host reports for an entry.
struct MenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};

// aas: a shortcut as a list of key chords, each of modifiers and a key.
using MenuShortcut = QList<QStringList>;

// Makes the types known to QtDBus; safe to call more than once.
void registerDBusMenuTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const MenuLayoutNode& node);
const QDBusArgument& operator>>(const QDBusArgument& argument, MenuLayoutNode& node);
QDBusArgument& operator<<(QDBusArgument& argument, const MenuItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, MenuItemProperties& item);
QDBusArgument& operator<<(QDBusArgument& argument, const MenuItemRemovedProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, MenuItemRemovedProperties& item);
QDBusArgument& operator<<(QDBusArgument& argument, const MenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, MenuEvent& event);

} // namespace lumeno::platform

Q_DECLARE_METATYPE(lumeno::platform::MenuLayoutNode)
Q_DECLARE_METATYPE(lumeno::platform::MenuItemProperties)
Q_DECLARE_METATYPE(lumeno::platform::MenuItemRemovedProperties)
Q_DECLARE_METATYPE(lumeno::platform::MenuEvent)
