#pragma once

#include "displayservices/DrmConnector.h"
#include "displayservices/SysfsRoot.h"
#include "platform/Displays.h"
#include "platform/linux/ActiveConnectorCache.h"
#include "platform/shared/ReconfigurationCallbacks.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace lumeno::platform {

// The active displays of a Linux machine: DRM connectors that are connected
// and drive a picture, with the ids the display-services library uses too.
class LinuxDisplays final : public Displays {
public:
    static constexpr Status listFailed = 1000;
    static constexpr Status illegalArgument = 1001;

    explicit LinuxDisplays(const std::filesystem::path& sysfsRoot);
    // The sysfs root the display-services library reads too (LUMENO_SYSFS_ROOT).
    static LinuxDisplays fromEnvironment();

    Status activeDisplayList(std::span<DisplayID> ids, std::uint32_t& count) override;
    DisplayID mainDisplayID() override;
    Status registerReconfigurationCallback(DisplayReconfigurationCallback callback, void* userInfo) override;
    Status removeReconfigurationCallback(DisplayReconfigurationCallback callback, void* userInfo) override;

    // The active connectors: the hotplug monitor's latest look while it
    // keeps them, otherwise read from sysfs now. Absent when they cannot be read.
    std::optional<std::vector<displayservices::DrmConnector>> activeConnectors() const;

    // For the hotplug monitor (on the main thread): reads sysfs now, and
    // keeps what it found for activeConnectors() until the next look; a
    // failed read keeps nothing.
    std::optional<std::vector<displayservices::DrmConnector>> lookAtConnectors();
    // The monitor goes: every query reads sysfs again.
    void stopKeepingConnectors();
    // Calls every registered callback for one display (on the main thread).
    void deliverReconfiguration(DisplayID display, bool beginConfiguration);

private:
    const displayservices::SysfsRoot root;
    ReconfigurationCallbacks callbacks;
    ActiveConnectorCache kept;
};

} // namespace lumeno::platform
