#include "platform/linux/LinuxDisplays.h"

#include "displayservices/ConnectorScanner.h"
#include "displayservices/DisplaySettings.h"
#include "displayservices/MainDisplay.h"

#include <algorithm>

namespace lumeno::platform {

LinuxDisplays::LinuxDisplays(const std::filesystem::path& sysfsRoot) : root(sysfsRoot) {}

LinuxDisplays LinuxDisplays::fromEnvironment()
{
    return LinuxDisplays(displayservices::DisplaySettings::fromEnvironment().sysfsRoot);
}

std::optional<std::vector<displayservices::DrmConnector>> LinuxDisplays::activeConnectors() const
{
    return displayservices::ConnectorScanner(root).activeConnectors();
}

// Every call reads sysfs afresh: the count and the fill are separate calls,
// and the program's own retries are what deal with a change between them.
Status LinuxDisplays::activeDisplayList(std::span<DisplayID> ids, std::uint32_t& count)
{
    std::optional<std::vector<displayservices::DrmConnector>> active = activeConnectors();
    if (!active) {
        return listFailed;
    }
    if (ids.empty()) {
        count = static_cast<std::uint32_t>(active->size());
        return statusSuccess;
    }
    const std::size_t filled = std::min(ids.size(), active->size());
    for (std::size_t i = 0; i < filled; ++i) {
        ids[i] = (*active)[i].id;
    }
    count = static_cast<std::uint32_t>(filled);
    return statusSuccess;
}

DisplayID LinuxDisplays::mainDisplayID()
{
    std::optional<std::vector<displayservices::DrmConnector>> active = activeConnectors();
    return active ? displayservices::chooseMainDisplay(*active) : 0;
}

Status LinuxDisplays::registerReconfigurationCallback(DisplayReconfigurationCallback callback, void* userInfo)
{
    return callbacks.add(callback, userInfo) ? statusSuccess : illegalArgument;
}

Status LinuxDisplays::removeReconfigurationCallback(DisplayReconfigurationCallback callback, void* userInfo)
{
    return callbacks.remove(callback, userInfo) ? statusSuccess : illegalArgument;
}

void LinuxDisplays::deliverReconfiguration(DisplayID display, bool beginConfiguration)
{
    callbacks.deliver(display, beginConfiguration);
}

} // namespace lumeno::platform
