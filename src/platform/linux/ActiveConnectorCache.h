#pragma once

#include "displayservices/DrmConnector.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace lumeno::platform {

// The active connectors as the hotplug monitor last saw them, for the
// brightness thread to read without going to sysfs on every step. Written
// on the main thread, read from any.
class ActiveConnectorCache {
public:
    using Connectors = std::vector<displayservices::DrmConnector>;

    // Absent while nobody keeps the list current.
    std::optional<Connectors> get() const;
    void keep(Connectors active);
    // Nothing is kept any more (the monitor stopped, or sysfs could not be read).
    void drop();

private:
    mutable std::mutex mutex;
    // Replaced whole, so a reader holds its snapshot outside the lock.
    std::shared_ptr<const Connectors> active;
};

} // namespace lumeno::platform
