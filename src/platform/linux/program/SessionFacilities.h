#pragma once

#include "platform/linux/LinuxDisplays.h"
#include "platform/linux/program/FacilityContext.h"
#include "platform/linux/desktop/DesktopFacilities.h"
#include "platform/linux/session/DesktopWorkspace.h"
#include "platform/linux/session/DisplayHotplugWatcher.h"

#include <memory>
#include <string>

namespace lumeno::platform {

// Displays and the workspace (sleep, wake, session, opening URLs and files).
class SessionFacilities {
public:
    explicit SessionFacilities(const FacilityContext& context)
        : workspace(DesktopWorkspace::Setup::fromProcess(context.systemBus, context.sessionBus),
                    log(context, "workspace")),
          hotplug(DisplayHotplugWatcher::overUdev(displays, log(context, "displays")))
    {
        workspace.follow(context.session);
    }

    LinuxDisplays displays = LinuxDisplays::fromEnvironment();
    DesktopWorkspace workspace;

private:
    static Logger log(const FacilityContext& context, std::string category)
    {
        return Logger(*context.desktop.logSink, context.desktop.bundle.identifier(), std::move(category));
    }

    // Absent without udev: display changes are then noticed at wake only.
    std::unique_ptr<DisplayHotplugWatcher> hotplug;
};

} // namespace lumeno::platform
