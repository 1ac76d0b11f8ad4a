#include "platform/linux/program/BusConnections.h"

namespace lumeno::platform {

namespace {

constexpr QLatin1StringView sessionName("lumeno-session");
constexpr QLatin1StringView systemName("lumeno-system");

} // namespace

BusConnections::BusConnections()
    : sessionBus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, sessionName)),
      systemBus(QDBusConnection::connectToBus(QDBusConnection::SystemBus, systemName))
{
}

BusConnections::BusConnections(const QString& sessionAddress, const QString& systemAddress)
    : sessionBus(QDBusConnection::connectToBus(sessionAddress, sessionName)),
      systemBus(QDBusConnection::connectToBus(systemAddress, systemName))
{
}

BusConnections::~BusConnections()
{
    sessionBus = QDBusConnection(QString());
    systemBus = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(sessionName);
    QDBusConnection::disconnectFromBus(systemName);
}

} // namespace lumeno::platform
