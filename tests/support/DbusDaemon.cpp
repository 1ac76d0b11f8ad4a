/*
 * Writes a bus configuration into the given folder, starts dbus-daemon on it and takes the bus
 * address from the first line the daemon prints. The returned object owns the process, so the bus
 * runs until that object gives it up.
 */
#include "DbusDaemon.h"

#include <chrono>
#include <fstream>

namespace lumeno::testing {

namespace {

constexpr std::chrono::seconds startTimeout(20); // generous: sanitizer builds start slowly

} // namespace

DbusDaemon DbusDaemon::start(const std::filesystem::path& folder, std::string_view type,
                             const std::optional<std::filesystem::path>& serviceFolder,
                             const std::map<std::string, std::string>& environment)
{
    const std::filesystem::path config = folder / "bus.conf";
    const std::string services = serviceFolder ? "<servicedir>" + serviceFolder->string() + "</servicedir>" : "";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // daemon reads it.
    std::ofstream(config) << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>)" << type << R"(</type>
  <listen>unix:path=)" << (folder / "bus").string()
                          << R"(</listen>
  <auth>EXTERNAL</auth>
  )" << services << R"(
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)";
    DbusDaemon daemon;
    daemon.process = std::make_unique<ChildProcess>(std::vector<std::string>{
        "/usr/bin/dbus-daemon", "--nofork", "--nosyslog", "--print-address=1", "--config-file=" + config.string()},
        environment);
    // Without a line in time, address stays empty and the process is still handed to the caller.
    if (std::optional<std::string> printed = daemon.process->readLine(startTimeout)) {
        daemon.address = *printed;
    }
    return daemon;
}

} // namespace lumeno::testing
