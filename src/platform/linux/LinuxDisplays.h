#pragma once

#include "displayservices/DrmConnector.h"
#include "displayservices/SysfsRoot.h"
#include "platform/Displays.h"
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

    // For the hotplug monitor. Absent when the connectors cannot be read.
    std::optional<std::vector<displayservices::DrmConnector>> activeConnectors() const;
    // Calls every registered callback for one display (on the main thread).
    void deliverReconfiguration(DisplayID display, bool beginConfiguration);

private:
    const displayservices::SysfsRoot root;
    ReconfigurationCallbacks callbacks;
};

} // namespace lumeno::platform
