#pragma once

#include "app/SetupState.h"
#include "common/BrightnessDirection.h"
#include "common/WeakPtr.h"
#include "platform/Application.h"
#include "platform/Displays.h"
#include "platform/Logging.h"
#include "platform/Platform.h"
#include "platform/Timers.h"
#include "platform/WorkItem.h"
#include "platform/Workspace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lumeno {

class AppUpdater;
class BrightnessController;
class BrightnessKeyTap;
class BrightnessStatusItem;
class LoginItemManager;
class SetupWindowController;

// The coordinator: owns every long-lived part of Lumeno, wires them together
// and holds the application-wide state. Everything here runs on the main
// thread. Its work is spread by concern over AppDelegate*.cpp: construction
// and the delegate calls here, the setup evaluation and refresh cycle, the
// system events and termination, and the launch.
class AppDelegate final : public platform::ApplicationDelegate {
public:
    // The initializer: creates the key tap, the login-item manager and the
    // updater, and nothing else.
    explicit AppDelegate(platform::Platform& platform);
    // A coordinator that goes without terminating still takes back its
    // registrations: the display callback's user info belongs to it.
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Delegate calls.
    void applicationDidFinishLaunching() override;
    bool applicationShouldTerminateAfterLastWindowClosed() override;
    bool applicationShouldHandleReopen(bool hasVisibleWindows) override;
    void applicationWillTerminate() override;
    void applicationShouldStepBrightness(platform::BrightnessStepRequest request, StepAnswer taken) override;

    // What the coordinator holds right now, for tests and the simulator.
    struct Inspection {
        SetupState::Displays displayState;
        bool canControlDisplays;
        bool isSleeping;
        bool isTerminating;
        std::int64_t refreshGeneration;
        bool permissionTimerRunning;
        bool refreshWorkPending;
        bool keyTapActive;
        bool controllerPresent;
        bool statusItemPresent;
        bool setupWindowPresent;
        std::optional<SetupState> lastSetupState;
    };
    Inspection inspect() const;
    // The parts a test or the simulator looks at; null when absent.
    BrightnessStatusItem* currentStatusItem() const { return statusItem.get(); }
    SetupWindowController* currentSetupWindow() const { return setupWindow.get(); }

private:
    // Setup evaluation and refresh cycle.
    void updateSetupState();
    void refreshKeyTap();
    void startPermissionTimer();
    void stopPermissionTimer();
    void showSetupWindow();
    void openAccessibilitySettings();
    void scheduleRefresh();
    void scheduleRefreshAttempt(int attempt, std::int64_t generation);
    void runRefreshAttempt(std::int64_t generation, int attempt);
    void finishRefreshAttempt(bool canControl, std::int64_t generation, int attempt);
    bool handleKeyDown(BrightnessDirection direction);
    void finishKeyAdjustment(bool canControl);
    void startStepRequests();
    void finishStepRequests(bool canControl);
    void refuseStepRequests();
    void handleBrightnessChange(std::optional<float> value);
    void handlePermissionLost();
    void finishInitialSync(bool canControl);
    void showDisplayFaults(std::vector<std::string> faults);

    // System events.
    void installObservers();
    void handleWake();
    void handleWillSleep();
    // Takes back the workspace observers and the display callback; the
    // token list itself stays as it is.
    void removeObservers();
    static void handleDisplayReconfiguration(platform::DisplayID display, bool beginConfiguration, void* userInfo);

    // Launch.
    void launch();
    bool anotherInstanceIsRunning() const;

    // Helpers.
    void setCanControlDisplays(bool canControl);
    bool isInstalled() const;
    bool keyTapActive() const;
    bool setupWindowVisible() const;
    void requireMainThread(const char* where) const;

    // The display callback's user info. The callback may come on any thread,
    // where the coordinator must not be looked at; this carries it to the
    // main queue, and whether the coordinator is still there is asked there.
    struct DisplayChangeHop {
        platform::MainQueue& mainQueue;
        WeakPtr<AppDelegate> coordinator;
    };

    // The one value Lumeno keeps between runs: whether the setup window was
    // ever shown.
    static constexpr const char* hasSeenSetupKey = "hasSeenSetup";

    platform::Platform& platform;

    platform::Logger logger;
    const std::unique_ptr<BrightnessKeyTap> keyTap;
    const std::shared_ptr<LoginItemManager> loginItems;
    const std::shared_ptr<AppUpdater> updater;
    std::unique_ptr<SetupWindowController> setupWindow;
    SetupState::Displays displayState = SetupState::Displays::checking;
    std::optional<SetupState> lastSetupState;
    std::unique_ptr<BrightnessController> controller;
    std::unique_ptr<BrightnessStatusItem> statusItem;
    bool canControlDisplays = false;
    // The last faults the display service told of while no display could be
    // controlled.
    std::vector<std::string> displayFaults;
    std::unique_ptr<platform::Timer> permissionTimer;
    std::shared_ptr<platform::WorkItem> refreshWork;
    std::vector<platform::ObserverToken> observers;
    // Present while the display callback may be registered.
    std::unique_ptr<DisplayChangeHop> displayChangeHop;
    bool observesDisplays = false;
    bool isSleeping = false;
    bool isTerminating = false;
    std::int64_t refreshGeneration = 0;

    // Step requests from outside (`lumeno step`) that arrive while one is
    // being written wait, and go together as one adjustment of their summed
    // steps once it is done: a flood of them then settles in a few writes
    // instead of trailing behind its answers. Key presses keep their own
    // one-at-a-time order.
    struct StepRequests {
        int steps = 0;
        std::vector<StepAnswer> answers;
    };
    std::optional<StepRequests> stepsInFlight;
    StepRequests stepsWaiting;

    // Every callback the coordinator hands out reaches it through this.
    WeakPtrFactory<AppDelegate> weakFactory{*this};
};

} // namespace lumeno
