/*
 * Hands its one register of open alerts to each alert it makes.
 */
#include "platform/linux/widgets/MessageBoxAlerts.h"

#include "platform/linux/widgets/MessageBoxAlert.h"

namespace lumeno::platform {

std::unique_ptr<Alert> MessageBoxAlerts::makeAlert()
{
    return std::make_unique<MessageBoxAlert>(open);
}

} // namespace lumeno::platform
