#pragma once

#include "platform/Logging.h"

#include <filesystem>

namespace lumeno::platform {

// Starts the application a desktop file describes, detached from Lumeno
// (it outlives us and is not our child to reap), with no files to open.
class DesktopApplicationLauncher {
public:
    explicit DesktopApplicationLauncher(Logger logger);

    bool launch(const std::filesystem::path& desktopFile) const;

private:
    Logger logger;
};

} // namespace lumeno::platform
