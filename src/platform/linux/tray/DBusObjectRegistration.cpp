#include "platform/linux/tray/DBusObjectRegistration.h"

#include <QObject>

namespace lumeno::platform {

DBusObjectRegistration::DBusObjectRegistration(QDBusConnection connection, QString path, QObject& object)
    : connection(std::move(connection)),
      objectPath(std::move(path)),
      // Only what the generated adaptors declare: the object's own slots and
      // properties are not for peers.
      isRegistered(this->connection.registerObject(objectPath, &object, QDBusConnection::ExportAdaptors))
{
}

DBusObjectRegistration::~DBusObjectRegistration()
{
    if (isRegistered) {
        connection.unregisterObject(objectPath);
    }
}

} // namespace lumeno::platform
