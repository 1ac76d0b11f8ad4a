#pragma once

#include "platform/Logging.h"
#include "platform/linux/bus/SessionConnection.h"

#include <QDBusConnection>
#include <QString>

namespace lumeno::platform {

// Lumeno's own connections to the session and the system bus, under names of
// their own (Qt's shared default connections cannot be pointed elsewhere).
// Either may be disconnected when there is no such bus; the session's is
// made anew when its bus comes back.
class BusConnections {
public:
    // `log` hears of the buses' losses.
    explicit BusConnections(const Logger& log);
    // For tests: connections to the buses at these addresses.
    BusConnections(const QString& sessionAddress, const QString& systemAddress, const Logger& log);
    ~BusConnections();
    BusConnections(const BusConnections&) = delete;
    BusConnections& operator=(const BusConnections&) = delete;

    QDBusConnection session() const { return sessionBus.current(); }
    const SessionConnection& sessionConnection() const { return sessionBus; }
    QDBusConnection system() const { return systemBus; }

private:
    SessionConnection sessionBus;
    QDBusConnection systemBus;
};

} // namespace lumeno::platform
