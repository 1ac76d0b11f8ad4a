#include "PrivateSystemBus.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lumeno::testing {

namespace {

constexpr std::chrono::seconds startTimeout(20); // generous: sanitizer builds start slowly

} // namespace

PrivateSystemBus::PrivateSystemBus(const std::filesystem::path& folder) : folder(folder)
{
    const std::filesystem::path config = folder / "bus.conf";
    // The temporary stream closes at the end of this statement, so the configuration is complete
    // on disk before the daemon reads it.
    std::ofstream(config) << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>custom</type>
  <listen>unix:path=)" << (folder / "bus").string()
                          << R"(</listen>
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
        "/usr/bin/dbus-daemon", "--nofork", "--nosyslog", "--print-address=1", "--config-file=" + config.string()});
    // The daemon prints its address once it listens. If none comes in time, address stays empty
    // and the environment is left alone.
    if (std::optional<std::string> printed = daemon->readLine(startTimeout)) {
        address = *printed;
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    }
}

PrivateSystemBus::~PrivateSystemBus()
{
    logind.reset();
    daemon.reset();
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

bool PrivateSystemBus::startLogind(bool refuse)
{
    std::vector<std::string> arguments{LUMENO_FAKE_LOGIND, address, (folder / "logind.log").string()};
    if (refuse) {
        arguments.push_back("--refuse");
    }
    logind = std::make_unique<ChildProcess>(arguments);
    return logind->readLine(startTimeout) == "ready";
}

std::string PrivateSystemBus::logindCalls() const
{
    // A log that does not exist yet reads as an empty string, the same as no calls.
    std::ifstream in(folder / "logind.log");
    std::stringstream calls;
    calls << in.rdbuf();
    return calls.str();
}

} // namespace lumeno::testing
