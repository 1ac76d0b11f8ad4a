/*
 * Forwards each login item query or change to the platform's object and returns its answer
 * unchanged, so no status is cached here that could go stale.
 */
#include "menu/MainAppLoginItemService.h"

namespace lumeno {

MainAppLoginItemService::MainAppLoginItemService(platform::LoginItems& loginItems) : loginItems(loginItems) {}

LoginItemStatus MainAppLoginItemService::status() const
{
    return loginItems.status();
}

Result<void, LoginItemError> MainAppLoginItemService::registerItem()
{
    return loginItems.registerMainApp();
}

Result<void, LoginItemError> MainAppLoginItemService::unregisterItem()
{
    return loginItems.unregisterMainApp();
}

} // namespace lumeno
