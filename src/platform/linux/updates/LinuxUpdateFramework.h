#pragma once

#include "UpdateCheckSettings.h"
#include "platform/Localization.h"
#include "platform/Logging.h"
#include "platform/Updater.h"
#include "platform/Workspace.h"

#include <string>

namespace lumeno::platform {

// Makes the update check's controllers; the facilities it is given must
// outlive them.
class LinuxUpdateFramework final : public UpdateFramework {
public:
    LinuxUpdateFramework(UpdateCheckSettings settings, const Localization& localization, Workspace& workspace,
                         LogSink& logSink, std::string subsystem);

    // The feed and version Lumeno was built with, the preferences file under
    // the person's configuration folder and the system's trusted
    // authorities.
    static UpdateCheckSettings installedSettings(const std::string& bundleIdentifier);

    std::unique_ptr<UpdaterController> makeController() override;

private:
    UpdateCheckSettings settings;
    const Localization& localization;
    Workspace& workspace;
    LogSink& logSink;
    std::string subsystem;
};

} // namespace lumeno::platform
