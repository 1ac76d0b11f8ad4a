// Sleep, wake, session and display changes, and the clean-up at termination.
#include "app/AppDelegate.h"

#include "brightness/BrightnessController.h"
#include "keys/BrightnessKeyTap.h"
#include "menu/BrightnessStatusItem.h"
#include "platform/Displays.h"
#include "platform/MainQueue.h"
#include "platform/Workspace.h"

namespace lumeno {

void AppDelegate::installObservers()
{
    // The callback is removed again at termination; its user info stays
    // until the coordinator goes.
    displayChangeHop = std::make_unique<DisplayChangeHop>(DisplayChangeHop{platform.mainQueue, weakFactory.weakPtr()});
    observesDisplays = platform.displays.registerReconfigurationCallback(&AppDelegate::handleDisplayReconfiguration,
                                                                         displayChangeHop.get()) ==
                       platform::statusSuccess;

    using platform::WorkspaceNotification;
    for (WorkspaceNotification wake : {WorkspaceNotification::didWake, WorkspaceNotification::screensDidWake,
                                       WorkspaceNotification::sessionDidBecomeActive}) {
        observers.push_back(platform.workspace.addObserver(wake, weakFactory.weakly(&AppDelegate::handleWake)));
    }
    observers.push_back(
        platform.workspace.addObserver(WorkspaceNotification::willSleep, weakFactory.weakly(&AppDelegate::handleWillSleep)));
}

void AppDelegate::handleWake()
{
    requireMainThread("handleWake");
    isSleeping = false;
    refreshKeyTap();
    // One wake brings several notifications; the refresh debounce makes them
    // one synchronization.
    scheduleRefresh();
}

void AppDelegate::handleWillSleep()
{
    requireMainThread("handleWillSleep");
    isSleeping = true;
    canControlDisplays = false;
    // Without the display service nothing would ever report it missing again
    // after the wake, so that state survives the sleep.
    if (displayState != SetupState::Displays::serviceUnavailable) {
        displayState = SetupState::Displays::checking;
    }
    if (statusItem) {
        statusItem->updateBrightness(std::nullopt);
    }
    // Drops any result still on its way from the controller.
    ++refreshGeneration;
    if (refreshWork) {
        refreshWork->cancel();
    }
    stopPermissionTimer();
    keyTap->stop();
    updateSetupState();
}

void AppDelegate::handleDisplayReconfiguration(platform::DisplayID, bool beginConfiguration, void* userInfo)
{
    // Only a finished change counts; which display and what changed does not.
    if (!userInfo || beginConfiguration) {
        return;
    }
    const auto& hop = *static_cast<const DisplayChangeHop*>(userInfo);
    // May arrive on any thread: the weak reference is only copied here, and
    // read once the task runs on the main thread.
    hop.mainQueue.async(weakly(hop.coordinator, &AppDelegate::scheduleRefresh));
}

void AppDelegate::removeObservers()
{
    for (const platform::ObserverToken& token : observers) {
        platform.workspace.removeObserver(token);
    }
    if (observesDisplays) {
        platform.displays.removeReconfigurationCallback(&AppDelegate::handleDisplayReconfiguration,
                                                        displayChangeHop.get());
    }
}

void AppDelegate::applicationWillTerminate()
{
    requireMainThread("applicationWillTerminate");
    isTerminating = true;
    if (permissionTimer) {
        permissionTimer->invalidate();
    }
    if (refreshWork) {
        refreshWork->cancel();
    }
    keyTap->stop();
    // Whoever asked for a step hears no now rather than never.
    refuseStepRequests();
    // The brightness thread ends here, while the displays it reaches are
    // still there; queued steps are dropped rather than written on the way out.
    if (controller) {
        controller->finish();
    }
    statusItem.reset();
    removeObservers();
}

} // namespace lumeno
