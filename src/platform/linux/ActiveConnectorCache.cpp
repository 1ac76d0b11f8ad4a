/*
 * Shares an immutable snapshot of the connectors between threads; the mutex guards only the
 * pointer, so get() copies the contents after unlocking.
 */
#include "platform/linux/ActiveConnectorCache.h"

namespace lumeno::platform {

std::optional<ActiveConnectorCache::Connectors> ActiveConnectorCache::get() const
{
    std::shared_ptr<const Connectors> snapshot;
    {
        std::lock_guard lock(mutex);
        snapshot = active;
    }
    // Null means nothing is kept; a kept but empty Connectors still comes back as a value.
    if (!snapshot) {
        return std::nullopt;
    }
    return *snapshot;
}

void ActiveConnectorCache::keep(Connectors connectors)
{
    auto snapshot = std::make_shared<const Connectors>(std::move(connectors));
    std::lock_guard lock(mutex);
    active = std::move(snapshot);
}

void ActiveConnectorCache::drop()
{
    std::lock_guard lock(mutex);
    active.reset();
}

} // namespace lumeno::platform
