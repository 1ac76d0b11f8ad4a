#include "PrivateBus.h"

#include "DbusDaemon.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace lumeno::testing {

PrivateBus::PrivateBus(Kind kind) : kind(kind)
{
    // Clients in a headless compositor run as another user than the test;
    // they reach the bus's socket only through a folder they may enter.
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(folder.path().toStdString(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, ignored);
    start();
}

void PrivateBus::start()
{
    DbusDaemon started = DbusDaemon::start(folder.path().toStdString(), kind == Kind::session ? "session" : "system");
    daemon = std::move(started.process);
    busAddress = std::move(started.address);
}

void PrivateBus::restart()
{
    stop();
    start();
}

PrivateBus::~PrivateBus()
{
    stop();
}

const char* PrivateBus::environmentName() const
{
    return kind == Kind::session ? "DBUS_SESSION_BUS_ADDRESS" : "DBUS_SYSTEM_BUS_ADDRESS";
}

QDBusConnection PrivateBus::connect(const QString& name)
{
    connectionNames.append(name);
    return QDBusConnection::connectToBus(QString::fromStdString(busAddress), name);
}

void PrivateBus::stop()
{
    for (const QString& name : std::as_const(connectionNames)) {
        QDBusConnection::disconnectFromBus(name);
    }
    connectionNames.clear();
    daemon.reset();
}

} // namespace lumeno::testing
