#pragma once

#include "platform/LoginItems.h"

#include "common/Result.h"

namespace lumeno {

using LoginItemStatus = platform::LoginItemStatus;
using LoginItemError = platform::LoginItemError;

// Whether Lumeno opens at login, as some service keeps it. An interface, so
// that the system's service can be replaced.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;

    virtual LoginItemStatus status() const = 0;
    // ("register" itself is a reserved word.)
    virtual Result<void, LoginItemError> registerItem() = 0;
    virtual Result<void, LoginItemError> unregisterItem() = 0;
};

} // namespace lumeno
