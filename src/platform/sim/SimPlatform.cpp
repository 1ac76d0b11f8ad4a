/*
 * Connects the simulated facilities to each other and hands them to the program as one positional
 * aggregate.
 */
#include "platform/sim/SimPlatform.h"

#include "platform/BuildSettings.h"

namespace lumeno::sim {

SimPlatform::SimPlatform()
    : displayServicesLibrary(dynamicLibraries, displays, platform::build::displayServicesPath)
{
}

SimPlatform::~SimPlatform()
{
    // The scheduler is declared first and so destroyed last; by then the facilities that task
    // destructors may reach would be gone.
    scheduler.dropPendingWork();
}

platform::Platform SimPlatform::platform()
{
    return {
        mainQueue,  dispatch,         timers,           dynamicLibraries, displays,   log,
        localization, bundle,         application,      processes,        workspace,  userDefaults,
        fonts,      eventTaps,        accessibility,    statusBar,        menus,      images,
        percentFormatter, levelIndicator, alerts,     aboutPanel,       loginItems,       updateFramework, widgets,
        nullptr,
    };
}

} // namespace lumeno::sim
