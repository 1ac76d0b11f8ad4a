#include "app/AppDelegate.h"

#include "app/AppUpdater.h"
#include "brightness/BrightnessController.h"
#include "keys/BrightnessKeyTap.h"
#include "menu/BrightnessStatusItem.h"
#include "menu/LoginItemManager.h"
#include "menu/MainAppLoginItemService.h"
#include "platform/Bundle.h"
#include "platform/MainQueue.h"
#include "setup/SetupWindowController.h"

namespace lumeno {

AppDelegate::AppDelegate(platform::Platform& platform)
    : platform(platform),
      logger(platform.logSink, platform.bundle.identifier(), "lifecycle"),
      keyTap(std::make_unique<BrightnessKeyTap>(BrightnessKeyTap::Environment{
          platform.eventTaps, platform.accessibility, platform.mainQueue, platform.logSink,
          platform.bundle.identifier()})),
      loginItems(std::make_shared<LoginItemManager>(std::make_shared<MainAppLoginItemService>(platform.loginItems))),
      updater(std::make_shared<AppUpdater>(platform.updateFramework))
{
}

AppDelegate::~AppDelegate()
{
    if (!isTerminating) {
        removeObservers();
    }
}

void AppDelegate::applicationDidFinishLaunching()
{
    requireMainThread("applicationDidFinishLaunching");
    launch();
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed()
{
    requireMainThread("applicationShouldTerminateAfterLastWindowClosed");
    // Closing a window leaves Lumeno running in the menu bar.
    return false;
}

bool AppDelegate::applicationShouldHandleReopen(bool)
{
    requireMainThread("applicationShouldHandleReopen");
    refreshKeyTap();
    scheduleRefresh();
    // Launching Lumeno again is the only way in where the desktop shows no
    // status item: then it brings up the menu's entries instead.
    if (statusItem && !statusItem->isVisible()) {
        statusItem->showMenuWindow();
        return false;
    }
    showSetupWindow();
    return false;
}

void AppDelegate::applicationShouldStepBrightness(platform::BrightnessStepRequest request, StepAnswer taken)
{
    requireMainThread("applicationShouldStepBrightness");
    // Decided as a key-down would be, but nothing is left open for a
    // key-up, since the key tap's sequence never saw one.
    if (isSleeping || isTerminating || !canControlDisplays) {
        // As for a key: the displays are probed again, so that the next
        // request can be taken.
        scheduleRefresh();
        taken(false);
        return;
    }
    stepsWaiting.steps += request == platform::BrightnessStepRequest::up ? 1 : -1;
    stepsWaiting.answers.push_back(std::move(taken));
    if (!stepsInFlight) {
        startStepRequests();
    }
}

AppDelegate::Inspection AppDelegate::inspect() const
{
    return {
        displayState,
        canControlDisplays,
        isSleeping,
        isTerminating,
        refreshGeneration,
        permissionTimer && permissionTimer->isValid(),
        refreshWork && refreshWork->isPending(),
        keyTapActive(),
        controller != nullptr,
        statusItem != nullptr,
        setupWindow != nullptr,
        lastSetupState,
    };
}

void AppDelegate::requireMainThread(const char* where) const
{
    platform::requireMainThread(platform.mainQueue, where);
}

} // namespace lumeno
