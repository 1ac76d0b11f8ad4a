#pragma once

#include <memory>

namespace lumeno::platform {

// The software-update framework's standard controller: it finds, shows,
// downloads and installs new versions with its own windows.
class UpdaterController {
public:
    virtual ~UpdaterController() = default;

    // Both settings persist in the framework between launches.
    virtual void setAutomaticallyChecksForUpdates(bool value) = 0;
    virtual void setAutomaticallyDownloadsUpdates(bool value) = 0;
    virtual void startUpdater() = 0;
    // Whether a check could begin now (the updater runs and is not busy).
    virtual bool canCheckForUpdates() const = 0;
    // A check the user asked for, with the framework's own interface.
    virtual void checkForUpdates() = 0;
};

class UpdateFramework {
public:
    virtual ~UpdateFramework() = default;

    // A controller that has not started its updater and has neither an
    // updater delegate nor a user-interface delegate.
    virtual std::unique_ptr<UpdaterController> makeController() = 0;
};

} // namespace lumeno::platform
