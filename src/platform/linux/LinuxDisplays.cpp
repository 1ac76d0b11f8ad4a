/*
 * Answers display queries from one list of active connectors, taken from the kept copy when there
 * is one and scanned from sysfs otherwise. The hotplug monitor refreshes that copy through
 * lookAtConnectors() and ends it with stopKeepingConnectors(), after which queries scan again.
 * Reconfiguration callbacks are held apart from the list and are passed a change only through
 * deliverReconfiguration().
 */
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
    // A step asks for the list three times (count, fill, count again); with
    // a monitor watching, none of them needs to walk sysfs.
    if (std::optional<std::vector<displayservices::DrmConnector>> known = kept.get()) {
        // The test is on presence, not size, so a kept list with no connectors is an answer too.
        return known;
    }
    return displayservices::ConnectorScanner(root).activeConnectors();
}

std::optional<std::vector<displayservices::DrmConnector>> LinuxDisplays::lookAtConnectors()
{
    std::optional<std::vector<displayservices::DrmConnector>> active =
        displayservices::ConnectorScanner(root).activeConnectors();
    if (active) {
        // Keeps a copy, because the hotplug monitor moves the EDIDs out of the list returned
        // below.
        kept.keep(*active);
    } else {
        // Later queries then scan for themselves instead of answering from connectors that may be
        // gone.
        kept.drop();
    }
    return active;
}

void LinuxDisplays::stopKeepingConnectors()
{
    kept.drop();
}

// The count and the fill are separate calls, and the program's own retries
// are what deal with a change between them.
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
    // With room for 2 ids and 3 connectors, 2 are written and count is 2; with room for 4, count
    // is 3 and the last slot stays untouched.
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
