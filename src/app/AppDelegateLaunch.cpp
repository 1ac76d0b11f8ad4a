// The launch sequence.
#include "app/AppDelegate.h"

#include "app/AppUpdater.h"
#include "brightness/BrightnessController.h"
#include "brightness/DisplayManager.h"
#include "brightness/DisplayServices.h"
#include "keys/BrightnessKeyTap.h"
#include "menu/BrightnessStatusItem.h"
#include "platform/Accessibility.h"
#include "platform/Bundle.h"
#include "platform/Displays.h"
#include "platform/Processes.h"
#include "platform/UserDefaults.h"

namespace lumeno {

bool AppDelegate::anotherInstanceIsRunning() const
{
    const std::string identifier = platform.bundle.identifier();
    if (identifier.empty()) {
        return false;
    }
    const platform::ProcessID self = platform.processes.currentProcessID();
    for (platform::ProcessID other : platform.processes.runningApplications(identifier)) {
        if (other != self) {
            return true;
        }
    }
    return false;
}

void AppDelegate::launch()
{
    // The instance already running stays; this one quits before it touches
    // anything.
    if (anotherInstanceIsRunning()) {
        platform.application.terminate();
        return;
    }

    updater->start();

    statusItem = std::make_unique<BrightnessStatusItem>(
        BrightnessStatusItem::Facilities{platform.statusBar, platform.menus, platform.images, platform.fonts,
                                         platform.percentFormatter, platform.levelIndicator, platform.localization,
                                         platform.mainQueue, platform.application, platform.alerts,
                                         platform.aboutPanel, platform.loginItems, platform.bundle, platform.logSink,
                                         platform.widgets},
        loginItems, updater);
    statusItem->onShowSetup = weakFactory.weakly(&AppDelegate::showSetupWindow);
    statusItem->onRefresh = weakFactory.weakly(&AppDelegate::refreshKeyTap);

    installObservers();

    std::shared_ptr<DisplayServices> service = DisplayServices::create(platform.dynamicLibraries);
    if (!service) {
        logger.error("DisplayServices unavailable; brightness keys remain handled by macOS.");
        displayState = SetupState::Displays::serviceUnavailable;
        updateSetupState();
        // Shown whatever the first-run rule says: the user has to know why
        // the keys do nothing new.
        showSetupWindow();
        return;
    }

    // These run on the brightness thread and reach into the platform; that
    // thread is joined at termination, while the platform is still whole.
    platform::Displays& displays = platform.displays;
    DisplayManager manager{
        std::move(service),
        [&displays] { return systemActiveDisplayIDs(displays); },
        [&displays] { return displays.mainDisplayID(); },
    };
    controller = std::make_unique<BrightnessController>(
        BrightnessController::Environment{platform.dispatch, platform.mainQueue, platform.logSink, platform.bundle.identifier()}, std::move(manager),
        weakFactory.weakly(&AppDelegate::handleBrightnessChange));

    keyTap->onKeyDown = weakFactory.weakly(&AppDelegate::handleKeyDown);
    keyTap->onPermissionLost = weakFactory.weakly(&AppDelegate::handlePermissionLost);

    controller->adjust(std::nullopt, weakFactory.weakly(&AppDelegate::finishInitialSync));

    refreshKeyTap();

    // Stays hidden only for a returning user with everything in place; each
    // test runs only when the one before held.
    const bool quietLaunch = platform.userDefaults.boolForKey(hasSeenSetupKey) &&
                             platform.accessibility.isProcessTrusted() && isInstalled();
    if (!quietLaunch) {
        showSetupWindow();
    }
}

} // namespace lumeno
