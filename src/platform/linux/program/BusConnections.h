#pragma once

#include <QDBusConnection>
#include <QString>

namespace lumeno::platform {

// Lumeno's own connections to the session and the system bus, under names of
// their own (Qt's shared default connections cannot be pointed elsewhere).
// Either may be disconnected when there is no such bus.
class BusConnections {
public:
    BusConnections();
    // For tests: connections to the buses at these addresses.
    BusConnections(const QString& sessionAddress, const QString& systemAddress);
    ~BusConnections();
    BusConnections(const BusConnections&) = delete;
    BusConnections& operator=(const BusConnections&) = delete;

    QDBusConnection session() const { return sessionBus; }
    QDBusConnection system() const { return systemBus; }

private:
    QDBusConnection sessionBus;
    QDBusConnection systemBus;
};

} // namespace lumeno::platform
