#pragma once

#include "displayservices/Edid.h"
#include "platform/Displays.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumeno::displayservices {

enum class ConnectorKind {
    internal, // a built-in panel (eDP, LVDS, DSI): its brightness is a backlight
    external, // a monitor on a cable: its brightness is reached over DDC/CI
};

// One DRM connector as sysfs showed it, e.g. card0-eDP-1.
struct DrmConnector {
    platform::DisplayID id = 0;
    unsigned card = 0;
    std::string name;              // "eDP-1", "HDMI-A-2"
    ConnectorKind kind = ConnectorKind::external;
    std::filesystem::path folder;  // resolved, inside the sysfs root
    bool connected = false;
    bool enabled = false;
    std::optional<Edid> edid;
    bool active = false;           // decided over all connectors of its card

    // "card0-eDP-1", the folder name under class/drm.
    std::string directoryName() const;
};

ConnectorKind connectorKind(std::string_view connectorName);

struct ConnectorName {
    unsigned card = 0;
    std::string name; // "eDP-1"
};

// A folder name under class/drm: "card<N>-<connector>", where the kernel
// builds <connector> from a type name and a number ("eDP-1", "HDMI-A-2",
// "DP-3"). Anything else there (card0, renderD128, version, …) is not a
// connector.
std::optional<ConnectorName> parseConnectorEntry(std::string_view entry);

} // namespace lumeno::displayservices
