#pragma once

#include "ChildProcess.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace lumeno::testing {

// A dbus-daemon of the test's own, listening in `folder`, that lets every
// peer own and call anything. `type` is the bus type it reports ("session",
// "system" or "custom"). The address is empty when it did not start.
struct DbusDaemon {
    std::unique_ptr<ChildProcess> process;
    std::string address;

    static DbusDaemon start(const std::filesystem::path& folder, std::string_view type);
};

} // namespace lumeno::testing
