#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumeno::platform {

using ProcessID = std::int32_t;

// This process and the other running applications.
class Processes {
public:
    virtual ~Processes() = default;

    // Process ids of the running applications with this identifier, in the
    // system's order (this process may be among them).
    virtual std::vector<ProcessID> runningApplications(const std::string& bundleIdentifier) = 0;
    virtual ProcessID currentProcessID() const = 0;
    // The current user's home directory.
    virtual std::string homeDirectory() const = 0;
};

} // namespace lumeno::platform
