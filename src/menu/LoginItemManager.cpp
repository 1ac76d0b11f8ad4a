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

    Result<void, LoginItemError> change;
    if (enabled && !registered) {
        change = service->registerItem();
    } else if (!enabled && registered) {
        change = service->unregisterItem();
    }
    if (!change) {
        return Failure(change.error());
    }
    return service->status();
}

} // namespace lumeno
