#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

namespace lumeno::platform {

// The structs org.kde.StatusNotifierItem carries, with their D-Bus
// marshalling.

// (iiay): an icon as pixels, ARGB32 in network byte order, for hosts that
// cannot or do not look our icon names up.
struct StatusNotifierPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb32;

    friend bool operator==(const StatusNotifierPixmap&, const StatusNotifierPixmap&) = default;
};

// (sa(iiay)ss): the tooltip — icon name, icon pixels, title and text.
struct StatusNotifierToolTip {
    QString iconName;
    QList<StatusNotifierPixmap> pixmaps;
    QString title;
    QString text;

    friend bool operator==(const StatusNotifierToolTip& a, const StatusNotifierToolTip& b)
    {
        return a.iconName == b.iconName && a.pixmaps.isEmpty() == b.pixmaps.isEmpty() && a.title == b.title &&
               a.text == b.text;
    }
};

// Makes the types known to QtDBus; safe to call more than once.
void registerStatusNotifierTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip);

} // namespace lumeno::platform

Q_DECLARE_METATYPE(lumeno::platform::StatusNotifierPixmap)
Q_DECLARE_METATYPE(lumeno::platform::StatusNotifierToolTip)
