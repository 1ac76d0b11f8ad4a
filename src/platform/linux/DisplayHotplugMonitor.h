#pragma once

#include "displayservices/Edid.h"
#include "platform/linux/HotplugEventSource.h"
#include "platform/linux/LinuxDisplays.h"

#include <memory>
#include <optional>
#include <vector>

namespace lumeno::platform {

// Turns hotplug events into reconfiguration callbacks. A main loop watches
// fileDescriptor() and calls processPending() on the main thread when it
// turns readable. Every burst of DRM events ends in a completed change:
// each display that appeared, vanished or changed (another monitor on the
// same connector) gets one callback with the begin flag, and after all of
// those, one without. When no connector changed that way (a mode change),
// or sysfs cannot be read for the moment, every active display gets them
// instead, and with no active display at all, display 0 does.
class DisplayHotplugMonitor {
public:
    static constexpr DisplayID noDisplay = 0;

    // While it exists, `displays` answers its list queries from what the
    // monitor saw last instead of reading sysfs each time.
    DisplayHotplugMonitor(LinuxDisplays& displays, std::unique_ptr<HotplugEventSource> source);
    ~DisplayHotplugMonitor();
    DisplayHotplugMonitor(const DisplayHotplugMonitor&) = delete;
    DisplayHotplugMonitor& operator=(const DisplayHotplugMonitor&) = delete;

    int fileDescriptor() const;
    void processPending();

private:
    struct SeenDisplay {
        DisplayID id = 0;
        std::optional<displayservices::Edid> edid;
    };

    std::optional<std::vector<SeenDisplay>> look();
    // Which displays an event concerns; updates `known`.
    std::vector<DisplayID> changedDisplays();

    LinuxDisplays& displays;
    std::unique_ptr<HotplugEventSource> source;
    std::vector<SeenDisplay> known;
};

} // namespace lumeno::platform
