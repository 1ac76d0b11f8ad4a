#pragma once

#include "platform/linux/program/FacilityContext.h"
#include "platform/linux/desktop/DesktopFacilities.h"
#include "platform/linux/updates/LinuxUpdateFramework.h"

namespace lumeno::platform {

// The update check.
class UpdatesFacilities {
public:
    // `localization` and `workspace` (which opens the release pages) must
    // outlive these.
    UpdatesFacilities(const FacilityContext& context, const Localization& localization, Workspace& workspace)
        : updateFramework(LinuxUpdateFramework::installedSettings(context.desktop.bundle.identifier()), localization,
                          workspace, *context.desktop.logSink, context.desktop.bundle.identifier())
    {
    }

    LinuxUpdateFramework updateFramework;
};

} // namespace lumeno::platform
