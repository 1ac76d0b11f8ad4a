#include "menu/LoginItemManager.h"

#include <utility>

namespace lumeno {

LoginItemManager::LoginItemManager(std::shared_ptr<LoginItemService> service) : service(std::move(service)) {}

LoginItemStatus LoginItemManager::status() const
{
    return service->status();
}

LoginItemChange LoginItemManager::setEnabled(bool enabled)
{
    const LoginItemStatus current = service->status();
    // An item awaiting approval counts as registered: enabling leaves it for
    // the user to approve, disabling removes it.
    const bool registered = current == LoginItemStatus::enabled || current == LoginItemStatus::requiresApproval;

    std::optional<LoginItemError> failure;
    if (enabled && !registered) {
        failure = service->registerItem();
    } else if (!enabled && registered) {
        failure = service->unregisterItem();
    }
    if (failure) {
        return *std::move(failure);
    }
    return service->status();
}

} // namespace lumeno
