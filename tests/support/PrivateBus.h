#pragma once

#include "ChildProcess.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace lumeno::testing {

// A dbus-daemon of the test's own, standing in for the session or the system
// bus. The code under test gets connections to it by address (never Qt's
// process-wide sessionBus()/systemBus(), which cannot be pointed elsewhere
// once made); every connection made here is closed before the daemon stops.
class PrivateBus {
public:
    enum class Kind { session, system };

    explicit PrivateBus(Kind kind = Kind::session);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool running() const { return !busAddress.empty(); }
    const std::string& address() const { return busAddress; }
    // DBUS_SESSION_BUS_ADDRESS or DBUS_SYSTEM_BUS_ADDRESS: the variable that
    // points a child process at this bus.
    const char* environmentName() const;

    // A new connection of this process to the bus. `name` must be unique in
    // the process while the connection is open.
    QDBusConnection connect(const QString& name);

    // Stops the daemon (every peer loses the bus), as when a session ends.
    void stop();
    // Stops the daemon and starts a new one on the same socket, as when the
    // session's bus is restarted under the programs that use it. The new
    // bus has an identity of its own, so address() changes in its guid.
    void restart();

private:
    void start();

    Kind kind;
    QTemporaryDir folder;
    std::unique_ptr<ChildProcess> daemon;
    std::string busAddress;
    QStringList connectionNames;
};

} // namespace lumeno::testing
