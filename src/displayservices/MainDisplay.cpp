/*
 * Picks the first internal connector in the given order, or else the first of the list, so the
 * caller's ordering decides between several candidates.
 */
#include "displayservices/MainDisplay.h"

#include <algorithm>

namespace lumeno::displayservices {

platform::DisplayID chooseMainDisplay(std::span<const DrmConnector> activeConnectors)
{
    // front() below needs at least one element.
    if (activeConnectors.empty()) {
        return 0;
    }
    auto internal = std::find_if(activeConnectors.begin(), activeConnectors.end(),
                                 [](const DrmConnector& connector) { return connector.kind == ConnectorKind::internal; });
    return internal != activeConnectors.end() ? internal->id : activeConnectors.front().id;
}

} // namespace lumeno::displayservices
