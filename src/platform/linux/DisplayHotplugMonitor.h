#pragma once

#include "displayservices/Edid.h"
#include "platform/linux/HotplugEventSource.h"
#include "platform/linux/LinuxDisplays.h"

#include <memory>
#include <optional>
#include <vector>

namespace lumeno::platform {

// Turns hotplug events into reconfiguration callbacks. A main loop watches
// fileDescriptor() and calls processPending() when it turns readable; each
// display that appeared, vanished or changed (another monitor on the same
// connector) then gets one callback with the begin flag, and after all of
// those, one without.
class DisplayHotplugMonitor {
public:
    DisplayHotplugMonitor(LinuxDisplays& displays, std::unique_ptr<HotplugEventSource> source);

    int fileDescriptor() const;
    void processPending();

private:
    struct SeenDisplay {
        DisplayID id = 0;
        std::optional<displayservices::Edid> edid;
    };

    std::optional<std::vector<SeenDisplay>> look() const;

    LinuxDisplays& displays;
    std::unique_ptr<HotplugEventSource> source;
    std::vector<SeenDisplay> known;
};

} // namespace lumeno::platform
