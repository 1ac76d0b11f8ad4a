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
    std::lock_guard lock(mutex);
    const Registration registration{callback, userInfo};
    if (!callback || std::find(registrations.begin(), registrations.end(), registration) != registrations.end()) {
        return illegalArgument;
    }
    registrations.push_back(registration);
    return statusSuccess;
}

Status LinuxDisplays::removeReconfigurationCallback(DisplayReconfigurationCallback callback, void* userInfo)
{
    std::lock_guard lock(mutex);
    auto found = std::find(registrations.begin(), registrations.end(), Registration{callback, userInfo});
    if (found == registrations.end()) {
        return illegalArgument;
    }
    registrations.erase(found);
    return statusSuccess;
}

void LinuxDisplays::deliverReconfiguration(DisplayID display, bool beginConfiguration)
{
    std::vector<Registration> current;
    {
        std::lock_guard lock(mutex);
        current = registrations;
    }
    // Called without the lock, so that a callback may remove itself; one
    // removed by an earlier callback of this round is skipped.
    for (const Registration& registration : current) {
        bool stillRegistered = false;
        {
            std::lock_guard lock(mutex);
            stillRegistered = std::find(registrations.begin(), registrations.end(), registration) != registrations.end();
        }
        if (stillRegistered) {
            registration.callback(display, beginConfiguration, registration.userInfo);
        }
    }
}

} // namespace lumeno::platform
