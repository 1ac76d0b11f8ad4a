/*
 * Runs a dbus-daemon of its own for a test and hands out Qt connections to it. The constructor
 * writes a config file, starts the daemon on it and reads back the address; connect() uses that
 * address and notes the connection's name. stop(), which the destructor also calls, drops the
 * noted connections before it ends the daemon.
 */
#include "PrivateBus.h"

#include <chrono>
#include <utility>
#include <fstream>

namespace lumeno::testing {

namespace {

constexpr std::chrono::seconds startTimeout(20); // generous: sanitizer builds start slowly

} // namespace

PrivateBus::PrivateBus(Kind kind) : kind(kind)
{
    const std::string dir = folder.path().toStdString();
    const std::string config = dir + "/bus.conf";
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the daemon starts and reads it.
    std::ofstream(config) << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>)" << (kind == Kind::session ? "session" : "system")
                          << R"(</type>
  <listen>unix:path=)" << dir
                          << R"(/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)";
    daemon = std::make_unique<ChildProcess>(std::vector<std::string>{
        "/usr/bin/dbus-daemon", "--nofork", "--nosyslog", "--print-address=1", "--config-file=" + config});
    // The daemon prints its address on standard output, so this wait also covers its start;
    // without a line in time busAddress is left as it was.
    if (std::optional<std::string> printed = daemon->readLine(startTimeout)) {
        busAddress = *printed;
    }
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
    // With the list empty, the destructor's stop() after a test's own has no name to disconnect
    // twice.
    connectionNames.clear();
    daemon.reset();
}

} // namespace lumeno::testing
