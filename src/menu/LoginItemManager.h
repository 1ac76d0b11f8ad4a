#pragma once

#include "menu/LoginItemService.h"

#include <memory>

namespace lumeno {

// The outcome of a change: the status afterwards, or why the change failed.
using LoginItemChange = Result<LoginItemStatus, LoginItemError>;

// Turns "open at login: yes or no" into the one register or unregister call
// that is needed, if any. Holds no state of its own: the service's status is
// read afresh every time.
class LoginItemManager {
public:
    explicit LoginItemManager(std::shared_ptr<LoginItemService> service);

    LoginItemStatus status() const;
    LoginItemChange setEnabled(bool enabled);

private:
    std::shared_ptr<LoginItemService> service;
};

} // namespace lumeno
