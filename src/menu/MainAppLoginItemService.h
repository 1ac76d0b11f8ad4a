#pragma once

#include "menu/LoginItemService.h"

namespace lumeno {

// The system's login-item service for the running application itself.
class MainAppLoginItemService final : public LoginItemService {
public:
    // `loginItems` must outlive the service.
    explicit MainAppLoginItemService(platform::LoginItems& loginItems);

    LoginItemStatus status() const override;
    Result<void, LoginItemError> registerItem() override;
    Result<void, LoginItemError> unregisterItem() override;

private:
    platform::LoginItems& loginItems;
};

} // namespace lumeno
