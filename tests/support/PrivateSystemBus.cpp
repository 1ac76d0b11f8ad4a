#include "PrivateSystemBus.h"

#include "DbusDaemon.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace lumeno::testing {

namespace {

constexpr std::chrono::seconds startTimeout(20); // generous: sanitizer builds start slowly

} // namespace

PrivateSystemBus::PrivateSystemBus(const std::filesystem::path& folder) : folder(folder)
{
    DbusDaemon started = DbusDaemon::start(folder, "custom");
    daemon = std::move(started.process);
    address = std::move(started.address);
    if (!address.empty()) {
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    }
}

PrivateSystemBus::~PrivateSystemBus()
{
    // The logind ends first, while the bus it was started on is still up.
    logind.reset();
    daemon.reset();
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

bool PrivateSystemBus::startLogind(bool refuse, std::chrono::milliseconds delay)
{
    std::vector<std::string> arguments{LUMENO_FAKE_LOGIND, address, (folder / "logind.log").string()};
    if (refuse) {
        arguments.push_back("--refuse");
    }
    if (delay.count() > 0) {
        arguments.push_back("--delay-ms=" + std::to_string(delay.count()));
    }
    logind = std::make_unique<ChildProcess>(arguments);
    // The child's first output line must be exactly "ready".
    return logind->readLine(startTimeout) == "ready";
}

std::string PrivateSystemBus::logindCalls() const
{
    std::ifstream in(folder / "logind.log");
    std::stringstream calls;
    calls << in.rdbuf();
    return calls.str();
}

} // namespace lumeno::testing
