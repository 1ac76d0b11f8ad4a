#include "platform/linux/DisplayHotplugMonitor.h"

#include <algorithm>

namespace lumeno::platform {

DisplayHotplugMonitor::DisplayHotplugMonitor(LinuxDisplays& displays, std::unique_ptr<HotplugEventSource> source)
    : displays(displays), source(std::move(source)), known(look().value_or(std::vector<SeenDisplay>{}))
{
}

DisplayHotplugMonitor::~DisplayHotplugMonitor()
{
    displays.stopKeepingConnectors();
}

int DisplayHotplugMonitor::fileDescriptor() const
{
    return source->fileDescriptor();
}

std::optional<std::vector<DisplayHotplugMonitor::SeenDisplay>> DisplayHotplugMonitor::look()
{
    std::optional<std::vector<displayservices::DrmConnector>> active = displays.lookAtConnectors();
    if (!active) {
        return std::nullopt;
    }
    std::vector<SeenDisplay> seen;
    for (displayservices::DrmConnector& connector : *active) {
        seen.push_back({connector.id, std::move(connector.edid)});
    }
    return seen;
}

std::vector<DisplayID> DisplayHotplugMonitor::changedDisplays()
{
    auto idsOf = [](const std::vector<SeenDisplay>& displays) {
        std::vector<DisplayID> ids;
        for (const SeenDisplay& display : displays) {
            ids.push_back(display.id);
        }
        return ids;
    };
    std::optional<std::vector<SeenDisplay>> now = look();
    if (!now) {
        // The event still stands for a change: the program re-reads the
        // displays after it (with retries), and the next event compares
        // against what was known before.
        return idsOf(known);
    }
    auto findIn = [](const std::vector<SeenDisplay>& displays, DisplayID id) {
        return std::find_if(displays.begin(), displays.end(), [id](const SeenDisplay& d) { return d.id == id; });
    };
    std::vector<DisplayID> changed;
    for (const SeenDisplay& before : known) {
        auto after = findIn(*now, before.id);
        if (after == now->end() || after->edid != before.edid) {
            changed.push_back(before.id);
        }
    }
    for (const SeenDisplay& after : *now) {
        if (findIn(known, after.id) == known.end()) {
            changed.push_back(after.id);
        }
    }
    known = std::move(*now);
    // Same connectors, same monitors: a mode, a link or a property changed,
    // which sysfs does not tell apart, so every active display is concerned.
    return changed.empty() ? idsOf(known) : changed;
}

void DisplayHotplugMonitor::processPending()
{
    // A burst of events (one per connector, several per plug) is one change.
    if (source->drain() == 0) {
        return;
    }
    std::vector<DisplayID> changed = changedDisplays();
    if (changed.empty()) {
        // Nothing is active before or after, yet the kernel reported a
        // change; the program still hears of it, for no display in
        // particular.
        changed.push_back(noDisplay);
    }
    for (DisplayID id : changed) {
        displays.deliverReconfiguration(id, true);
    }
    for (DisplayID id : changed) {
        displays.deliverReconfiguration(id, false);
    }
}

} // namespace lumeno::platform
