#pragma once

#include "common/Result.h"

#include <string>

namespace lumeno::platform {

// The system's record of whether the application opens at login. The values
// are the system's own.
enum class LoginItemStatus : int {
    notRegistered = 0,    // not a login item
    enabled = 1,          // opens at login
    requiresApproval = 2, // registered, waiting for the user's approval
    notFound = 3,         // the system cannot find the application's item
};

// Why a registration change failed, in the system's words.
struct LoginItemError {
    std::string description;

    friend bool operator==(const LoginItemError&, const LoginItemError&) = default;
};

// The system's login-item service for the running application.
class LoginItems {
public:
    virtual ~LoginItems() = default;

    virtual LoginItemStatus status() const = 0;
    virtual Result<void, LoginItemError> registerMainApp() = 0;
    virtual Result<void, LoginItemError> unregisterMainApp() = 0;
    // Opens the Login Items pane of the system settings.
    virtual void openLoginItemsSettings() = 0;
};

} // namespace lumeno::platform
