#include "app/AppUpdater.h"

namespace lumeno {

AppUpdater::AppUpdater(platform::UpdateFramework& framework) : controller(framework.makeController()) {}

void AppUpdater::start()
{
    if (started || !controller) {
        return;
    }
    started = true;
    // The framework remembers these between launches; whatever they were
    // last, Lumeno never checks or downloads on its own.
    controller->setAutomaticallyChecksForUpdates(false);
    controller->setAutomaticallyDownloadsUpdates(false);
    controller->startUpdater();
}

bool AppUpdater::canCheckForUpdates() const
{
    return started && controller && controller->canCheckForUpdates();
}

void AppUpdater::checkForUpdates()
{
    if (canCheckForUpdates()) {
        controller->checkForUpdates();
    }
}

} // namespace lumeno
