/*
 * Opens the session and system bus connections, from the environment or from given addresses, and
 * closes the named system connection at the end.
 */
#include "platform/linux/program/BusConnections.h"

namespace lumeno::platform {

namespace {

constexpr QLatin1StringView systemName("lumeno-system");

} // namespace

BusConnections::BusConnections(const Logger& log)
    : sessionBus(SessionConnection::addressFromEnvironment(), log),
      systemBus(QDBusConnection::connectToBus(QDBusConnection::SystemBus, systemName))
{
}

BusConnections::BusConnections(const QString& sessionAddress, const QString& systemAddress, const Logger& log)
    : sessionBus(sessionAddress, log), systemBus(QDBusConnection::connectToBus(systemAddress, systemName))
{
}

BusConnections::~BusConnections()
{
    // Lets go of our own handle first, as QtDBus keeps a connection open while a QDBusConnection
    // still refers to it.
    systemBus = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(systemName);
}

} // namespace lumeno::platform
