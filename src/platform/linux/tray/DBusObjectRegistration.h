#pragma once

#include <QDBusConnection>
#include <QString>

class QObject;

namespace lumeno::platform {

// An object exported on a bus, with the interfaces of its adaptors, for
// exactly as long as this registration lives, so that no peer can reach an
// object that is gone.
class DBusObjectRegistration {
public:
    DBusObjectRegistration(QDBusConnection connection, QString path, QObject& object);
    ~DBusObjectRegistration();
    DBusObjectRegistration(const DBusObjectRegistration&) = delete;
    DBusObjectRegistration& operator=(const DBusObjectRegistration&) = delete;

    // False when the path was taken already or the connection is down.
    bool registered() const { return isRegistered; }
    const QString& path() const { return objectPath; }

private:
    QDBusConnection connection;
    QString objectPath;
    bool isRegistered;
};

} // namespace lumeno::platform
