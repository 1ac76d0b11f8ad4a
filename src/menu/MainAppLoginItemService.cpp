#include "menu/MainAppLoginItemService.h"

namespace lumeno {

MainAppLoginItemService::MainAppLoginItemService(platform::LoginItems& loginItems) : loginItems(loginItems) {}

LoginItemStatus MainAppLoginItemService::status() const
{
    return loginItems.status();
}

std::optional<LoginItemError> MainAppLoginItemService::registerItem()
{
    return loginItems.registerMainApp();
}

std::optional<LoginItemError> MainAppLoginItemService::unregisterItem()
{
    return loginItems.unregisterMainApp();
}

} // namespace lumeno
