#pragma once

#include "ChildProcess.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumeno::testing {

// A dbus-daemon of the test's own, listening in `folder`, that lets every
// peer own and call anything. `type` is the bus type it reports ("session",
// "system" or "custom"). The address is empty when it did not start.
//
// With a service folder it starts the services named there on demand (D-Bus
// activation), in its own environment plus `environment`.
struct DbusDaemon {
    std::unique_ptr<ChildProcess> process;
    std::string address;

    static DbusDaemon start(const std::filesystem::path& folder, std::string_view type,
                            const std::optional<std::filesystem::path>& serviceFolder = std::nullopt,
                            const std::map<std::string, std::string>& environment = {});
};

} // namespace lumeno::testing
