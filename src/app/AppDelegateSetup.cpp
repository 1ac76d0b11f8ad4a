// Setup evaluation, the permission timer, the setup window, and the refresh
// cycle that re-probes the displays.
#include "app/AppDelegate.h"

#include "brightness/BrightnessController.h"
#include "keys/BrightnessKeyTap.h"
#include "menu/BrightnessStatusItem.h"
#include "platform/Accessibility.h"
#include "platform/Bundle.h"
#include "platform/EventTaps.h"
#include "platform/MainQueue.h"
#include "platform/Processes.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "platform/Workspace.h"
#include "setup/SetupWindowController.h"

#include <chrono>

namespace lumeno {

namespace {

using namespace std::chrono_literals;

// Each tick runs refreshKeyTap, so a permission granted or withdrawn outside the app is noticed at
// the next tick rather than at once.
constexpr platform::Duration permissionPollInterval = 2s;
constexpr platform::Duration permissionPollTolerance = 1s;
// Collapses a burst of triggers (wake notifications, display callbacks) into
// one synchronization.
constexpr platform::Duration refreshDebounce = 400ms;
// Attempts count from 0, so one cycle probes at most four times: 400 ms after the trigger, then 1,
// 2 and 3 seconds after each failed result.
constexpr int lastRefreshAttempt = 3;

constexpr const char* accessibilitySettingsScheme = "x-apple.systempreferences";
constexpr const char* securityPaneIdentifier = "com.apple.preference.security";
constexpr const char* accessibilityAnchor = "Privacy_Accessibility";
constexpr const char* systemSettingsIdentifier = "com.apple.systempreferences";

platform::Duration refreshDelay(int attempt)
{
    return attempt == 0 ? refreshDebounce : platform::Duration(std::chrono::seconds(attempt));
}

} // namespace

bool AppDelegate::isInstalled() const
{
    return isInstalledInApplications(platform.bundle.location(),
                                     platform.bundle.applicationFolders(platform.processes.homeDirectory()));
}

// Read from the tap each time rather than remembered, because an installed tap can still be
// invalid or disabled.
bool AppDelegate::keyTapActive() const
{
    const platform::EventTap* tap = keyTap->installedTap();
    return tap && tap->isValid() && tap->isEnabled();
}

// Changes only the fields; callers follow it with updateSetupState to publish the result. The
// faults arrive later through showDisplayFaults, which evaluates the state once more.
void AppDelegate::setCanControlDisplays(bool canControl)
{
    canControlDisplays = canControl;
    displayState = canControl ? SetupState::Displays::available : SetupState::Displays::unavailable;
    if (canControl) {
        displayFaults.clear();
    } else if (controller) {
        // Asked after the adjustment that just failed, so it tells of the
        // same reads and writes.
        controller->findFaults(weakFactory.weakly(&AppDelegate::showDisplayFaults));
    }
}

void AppDelegate::showDisplayFaults(std::vector<std::string> faults)
{
    // Late: the displays came back in the meantime, and the faults with them.
    if (isTerminating || displayState != SetupState::Displays::unavailable || faults == displayFaults) {
        return;
    }
    displayFaults = std::move(faults);
    updateSetupState();
}

void AppDelegate::updateSetupState()
{
    const bool installed = isInstalled();
    const bool trusted = platform.accessibility.isProcessTrusted();
    SetupState state{installed, trusted, keyTapActive(), displayState};
    // Faults of an earlier failure may still be stored while the displays are being checked, for
    // example after a sleep, so they are passed on only in the unavailable state.
    if (displayState == SetupState::Displays::unavailable) {
        state.displayFaults = displayFaults;
    }
    // An empty lastSetupState equals no state, so the first evaluation, and the one after a reset,
    // always gets through.
    if (lastSetupState == state) {
        return;
    }
    lastSetupState = state;
    if (statusItem) {
        statusItem->updateSetupStatus(state);
    }
    // The window takes the state even while closed, so it opens up to date.
    if (setupWindow) {
        setupWindow->render(state);
    }
}

bool AppDelegate::setupWindowVisible() const
{
    return setupWindow && setupWindow->window().isVisible();
}

// Runs on every timer tick as well as after a wake, so keyTap->start() is called again and again.
// Its result decides whether polling goes on: a failed start keeps the timer, a successful one
// ends it unless the setup window is visible.
void AppDelegate::refreshKeyTap()
{
    if (isSleeping || isTerminating) {
        return;
    }
    if (!controller) {
        // Without the display service the key tap never starts.
        updateSetupState();
        if (!setupWindowVisible()) {
            stopPermissionTimer();
        }
        return;
    }
    const bool started = keyTap->start();
    // Evaluated after the start attempt, so that the state includes a tap that has just become
    // active.
    updateSetupState();
    // An open window follows permission changes live, so polling goes on.
    if (!started || setupWindowVisible()) {
        startPermissionTimer();
        return;
    }
    stopPermissionTimer();
}

void AppDelegate::startPermissionTimer()
{
    // A running timer is kept. Since refreshKeyTap calls this from the timer's own tick, replacing
    // it would restart the interval each time.
    if (permissionTimer || isSleeping || isTerminating) {
        return;
    }
    auto timer = platform.timers.makeRepeatingTimer(permissionPollInterval, permissionPollTolerance,
                                                    weakFactory.weakly(&AppDelegate::refreshKeyTap));
    timer->addToMainRunLoop();
    permissionTimer = std::move(timer);
}

void AppDelegate::stopPermissionTimer()
{
    if (permissionTimer) {
        permissionTimer->invalidate();
    }
    // startPermissionTimer takes any timer still held for a running one, so the pointer has to be
    // cleared before polling can begin again.
    permissionTimer.reset();
}

void AppDelegate::showSetupWindow()
{
    if (!setupWindow) {
        setupWindow = std::make_unique<SetupWindowController>(SetupWindowController::Facilities{
            platform.mainQueue, platform.widgets, platform.fonts, platform.localization, platform.application,
            platform.workspace, platform.bundle});
        // The next evaluation reaches the new window even if nothing changed.
        lastSetupState.reset();
        setupWindow->onOpenSettings = weakFactory.weakly(&AppDelegate::openAccessibilitySettings);
        setupWindow->onCheckAgain = weakFactory.weakly([](AppDelegate& self) {
            self.refreshKeyTap();
            // refreshKeyTap looks only at the permission and the tap; probing the displays again
            // takes a refresh cycle of its own.
            self.scheduleRefresh();
        });
        setupWindow->onClose = weakFactory.weakly(&AppDelegate::refreshKeyTap);
        if (platform.keysAssistance) {
            setupWindow->offerKeysAssistance(*platform.keysAssistance);
        }
    }
    updateSetupState();
    // Read before the flag is set below, so show receives true only while no earlier run or call
    // has shown the window.
    const bool hasSeenSetup = platform.userDefaults.boolForKey(hasSeenSetupKey);
    setupWindow->show(!hasSeenSetup);
    platform.userDefaults.setBool(hasSeenSetupKey, true);
    // refreshKeyTap may have stopped the timer while no window was visible; an open window needs
    // it even when the tap already works.
    startPermissionTimer();
}

void AppDelegate::openAccessibilitySettings()
{
    // Permission is only ever asked for a bundle in an Applications folder.
    if (!isInstalled()) {
        return;
    }
    if (!platform.accessibility.isProcessTrusted()) {
        platform.accessibility.isProcessTrustedWithPrompt();
    }
    const std::string paneAddress = std::string(accessibilitySettingsScheme) + ":" + securityPaneIdentifier + "?" +
                                    accessibilityAnchor;
    // If the pane cannot be opened directly, the settings application is opened without it,
    // provided the workspace can find it.
    if (!platform.workspace.openURL(paneAddress)) {
        if (auto settings = platform.workspace.urlForApplication(systemSettingsIdentifier)) {
            platform.workspace.openApplication(*settings);
        }
    }
    startPermissionTimer();
}

// Starts a new cycle and ends the previous one. With triggers at 0 ms and 300 ms, the first item
// is cancelled and a single probe runs at about 700 ms.
void AppDelegate::scheduleRefresh()
{
    if (isSleeping || isTerminating) {
        return;
    }
    if (refreshWork) {
        refreshWork->cancel();
    }
    // Cancelling reaches only an item that is still waiting. A probe already handed to the
    // controller is disowned by number: a result carrying 4 is dropped once the counter reads 5.
    ++refreshGeneration;
    scheduleRefreshAttempt(0, refreshGeneration);
}

void AppDelegate::scheduleRefreshAttempt(int attempt, std::int64_t generation)
{
    auto work = platform::WorkItem::make(
        weakFactory.weakly([generation, attempt](AppDelegate& self) { self.runRefreshAttempt(generation, attempt); }));
    // The item this replaces is the one finishing now, or one already cancelled.
    refreshWork = work;
    platform.mainQueue.asyncAfter(refreshDelay(attempt), std::move(work));
}

void AppDelegate::runRefreshAttempt(std::int64_t generation, int attempt)
{
    // Wakes and display changes schedule refreshes even without the display service, in which case
    // there is no controller to ask.
    if (isSleeping || isTerminating || generation != refreshGeneration || !controller) {
        return;
    }
    controller->adjust(std::nullopt, weakFactory.weakly([generation, attempt](AppDelegate& self, bool canControl) {
                           self.finishRefreshAttempt(canControl, generation, attempt);
                       }));
}

void AppDelegate::finishRefreshAttempt(bool canControl, std::int64_t generation, int attempt)
{
    // A result of an older cycle, or one that arrives asleep, counts for nothing.
    if (isSleeping || isTerminating || generation != refreshGeneration) {
        return;
    }
    setCanControlDisplays(canControl);
    updateSetupState();
    // Retries keep their generation, so a newer trigger ends the whole chain. After attempt 3
    // fails, the cycle stops until something calls scheduleRefresh again.
    if (!canControl && attempt < lastRefreshAttempt) {
        scheduleRefreshAttempt(attempt + 1, generation);
    }
}

bool AppDelegate::handleKeyDown(BrightnessDirection direction)
{
    if (isSleeping || isTerminating) {
        return false;
    }
    // canControlDisplays turns true only through a controller's result, so the controller exists
    // here. The key is claimed before the write is done; if that fails, finishKeyAdjustment clears
    // the flag and the next press goes to the system.
    if (canControlDisplays) {
        controller->adjust(direction, weakFactory.weakly(&AppDelegate::finishKeyAdjustment));
        return true;
    }
    // The key goes on to the system; the displays are probed again, so that
    // the next press can be ours.
    scheduleRefresh();
    return false;
}

void AppDelegate::finishKeyAdjustment(bool canControl)
{
    if (isSleeping || isTerminating) {
        return;
    }
    setCanControlDisplays(canControl);
    updateSetupState();
    if (canControl && statusItem) {
        statusItem->showPercentage();
    }
}

// Call only with nothing in flight and a controller present. If up, up and down were waiting, they
// go out as one adjustBy(1), and its single result answers all three.
void AppDelegate::startStepRequests()
{
    stepsInFlight = std::exchange(stepsWaiting, StepRequests{});
    controller->adjustBy(stepsInFlight->steps, weakFactory.weakly(&AppDelegate::finishStepRequests));
}

void AppDelegate::finishStepRequests(bool canControl)
{
    if (!stepsInFlight) {
        return; // answered already, at sleep or termination
    }
    const std::vector<StepAnswer> answers = std::exchange(stepsInFlight, std::nullopt)->answers;
    // Updates canControlDisplays from this batch before it is tested below, where it decides
    // whether the waiting requests are started or refused.
    finishKeyAdjustment(canControl);
    for (const StepAnswer& answer : answers) {
        answer(canControl);
    }
    if (stepsWaiting.answers.empty()) {
        return;
    }
    if (canControlDisplays && !isSleeping && !isTerminating) {
        startStepRequests();
    } else {
        refuseStepRequests();
        scheduleRefresh();
    }
}

void AppDelegate::refuseStepRequests()
{
    std::vector<StepAnswer> answers = std::exchange(stepsWaiting, StepRequests{}).answers;
    if (stepsInFlight) {
        std::vector<StepAnswer> inFlight = std::exchange(stepsInFlight, std::nullopt)->answers;
        // In-flight requests came first, so their answers go ahead of the waiting ones. With
        // stepsInFlight emptied, a late result from the controller finds nothing left to answer.
        answers.insert(answers.begin(), inFlight.begin(), inFlight.end());
    }
    for (const StepAnswer& answer : answers) {
        answer(false);
    }
}

void AppDelegate::handleBrightnessChange(std::optional<float> value)
{
    // The status item's value is cleared on going to sleep; a change reported late must not fill
    // it in again.
    if (isSleeping || isTerminating || !statusItem) {
        return;
    }
    statusItem->updateBrightness(value);
}

void AppDelegate::handlePermissionLost()
{
    updateSetupState();
    // The timer keeps calling refreshKeyTap, which starts the tap again once that becomes
    // possible.
    startPermissionTimer();
}

void AppDelegate::finishInitialSync(bool canControl)
{
    setCanControlDisplays(canControl);
    updateSetupState();
}

} // namespace lumeno
