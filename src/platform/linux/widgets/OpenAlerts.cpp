/*
 * Maps an alert's identity to its window: a Showing enters it when built and erases it when
 * destroyed.
 */
#include "platform/linux/widgets/OpenAlerts.h"

namespace lumeno::platform {

OpenAlerts::Showing::Showing(OpenAlerts& alerts, std::string identity, QWidget& window)
    : alerts(alerts), identity(std::move(identity))
{
    // The member is meant: the parameter of the same name has already been moved from.
    alerts.windows[this->identity] = &window;
}

OpenAlerts::Showing::~Showing()
{
    alerts.windows.erase(identity);
}

QWidget* OpenAlerts::find(const std::string& identity) const
{
    const auto found = windows.find(identity);
    return found == windows.end() ? nullptr : found->second.data();
}

} // namespace lumeno::platform
