#pragma once

#include "ChildProcess.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace lumeno::testing {

// A dbus-daemon of the test's own, made the "system bus" of this process
// (DBUS_SYSTEM_BUS_ADDRESS), optionally with the stand-in logind on it.
class PrivateSystemBus {
public:
    explicit PrivateSystemBus(const std::filesystem::path& folder);
    ~PrivateSystemBus();

    bool running() const { return !address.empty(); }
    const std::string& busAddress() const { return address; }
    // Starts lumeno-fake-logind; true once it owns its name. Each of its
    // answers comes after `delay`, as from a slow panel.
    bool startLogind(bool refuse, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // The SetBrightness calls logind received, one "subsystem name value" a line.
    std::string logindCalls() const;

private:
    std::filesystem::path folder;
    std::unique_ptr<ChildProcess> daemon;
    std::unique_ptr<ChildProcess> logind;
    std::string address;
};

} // namespace lumeno::testing
