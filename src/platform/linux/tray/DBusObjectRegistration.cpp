#include "platform/linux/tray/DBusObjectRegistration.h"

#include <QDBusVirtualObject>

namespace lumeno::platform {

DBusObjectRegistration::DBusObjectRegistration(QDBusConnection connection, QString path, QDBusVirtualObject& object)
    : connection(std::move(connection)),
      objectPath(std::move(path)),
      isRegistered(this->connection.registerVirtualObject(objectPath, &object))
{
}

DBusObjectRegistration::~DBusObjectRegistration()
{
    if (isRegistered) {
        connection.unregisterObject(objectPath);
    }
}

} // namespace lumeno::platform
