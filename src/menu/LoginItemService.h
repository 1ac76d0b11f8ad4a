#pragma once

#include "platform/LoginItems.h"

#include <optional>

namespace lumeno {

using LoginItemStatus = platform::LoginItemStatus;
using LoginItemError = platform::LoginItemError;

// Whether Lumeno opens at login, as some service keeps it. An interface, so
// that the system's service can be replaced.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;

    virtual LoginItemStatus status() const = 0;
    // Absent on success. ("register" itself is a reserved word.)
    virtual std::optional<LoginItemError> registerItem() = 0;
    virtual std::optional<LoginItemError> unregisterItem() = 0;
};

} // namespace lumeno
