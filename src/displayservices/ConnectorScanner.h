#pragma once

#include "displayservices/DrmConnector.h"
#include "displayservices/SysfsRoot.h"

#include <optional>
#include <vector>

namespace lumeno::displayservices {

// Reads the DRM connectors under class/drm of a sysfs root.
class ConnectorScanner {
public:
    explicit ConnectorScanner(const SysfsRoot& root) : root(root) {}

    // Every connector, ordered by card and then by name, with unique ids.
    // Empty when the machine has no DRM devices; absent when class/drm
    // exists but cannot be read.
    std::optional<std::vector<DrmConnector>> scan() const;
    // Only the active ones, in the same order.
    std::optional<std::vector<DrmConnector>> activeConnectors() const;

private:
    std::optional<DrmConnector> readConnector(const std::filesystem::path& classFolder,
                                              const std::string& entry) const;

    const SysfsRoot& root;
};

} // namespace lumeno::displayservices
