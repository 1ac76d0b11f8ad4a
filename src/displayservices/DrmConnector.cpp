#include "displayservices/DrmConnector.h"

#include <array>

namespace lumeno::displayservices {

std::string DrmConnector::directoryName() const
{
    return "card" + std::to_string(card) + "-" + name;
}

ConnectorKind connectorKind(std::string_view connectorName)
{
    constexpr std::array<std::string_view, 3> internalTypes{"eDP-", "LVDS-", "DSI-"};
    for (std::string_view type : internalTypes) {
        if (connectorName.starts_with(type)) {
            return ConnectorKind::internal;
        }
    }
    return ConnectorKind::external;
}

} // namespace lumeno::displayservices
