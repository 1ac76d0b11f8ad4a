#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace lumeno::platform::portal {

// One shortcut as the global shortcuts portal carries it, the (sa{sv}) of its
// a(sa{sv}) lists: our id for it and what the portal is told or tells about
// it (description, preferred_trigger, trigger_description). Qt cannot derive
// this signature by itself, so the generated proxies name this type.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

using PortalShortcuts = QList<PortalShortcut>;

// Makes the types known to QtDBus before a proxy's signals are subscribed;
// safe to call more than once.
void registerPortalShortcutTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

} // namespace lumeno::platform::portal

Q_DECLARE_METATYPE(lumeno::platform::portal::PortalShortcut)
