#pragma once

#include "platform/linux/LinuxDisplays.h"
#include "platform/linux/app/FacilityContext.h"
#include "platform/sim/SimWorkspace.h"

namespace lumeno::platform {

// Displays and the workspace (sleep, wake, session, opening URLs and files).
class SessionFacilities {
public:
    explicit SessionFacilities(const FacilityContext&) {}

    // The real display list; nothing watches hotplug yet, so display changes
    // are only noticed at wake. Replaced by the session area's displays on
    // the Qt loop.
    LinuxDisplays displays = LinuxDisplays::fromEnvironment();
    // Stand-in until the session area's Workspace (logind, screensaver,
    // portal) lands: no notifications, opens nothing.
    sim::SimWorkspace workspace;
};

} // namespace lumeno::platform
