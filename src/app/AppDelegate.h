#pragma once

#include "app/SetupState.h"
#include "common/BrightnessDirection.h"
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
#include <type_traits>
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
class AppDelegate final : public platform::ApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    // The initializer: creates the key tap, the login-item manager and the
    // updater, and nothing else.
    static std::shared_ptr<AppDelegate> create(platform::Platform& platform);
    AppDelegate(Passkey, platform::Platform& platform);
    // A coordinator that goes without terminating still takes back its
    // registrations: the display callback carries a raw pointer to it.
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

    // A callback that reaches this coordinator only while it exists; when it
    // is gone the callback does nothing, or answers a default (false).
    template <typename Method>
    auto weakly(Method method)
    {
        return [weak = weak_from_this(), method](auto... args) {
            using Result = std::invoke_result_t<Method, AppDelegate&, decltype(args)...>;
            if (auto self = weak.lock()) {
                return std::invoke(method, *self, args...);
            }
            if constexpr (!std::is_void_v<Result>) {
                return Result{};
            }
        };
    }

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
    std::shared_ptr<BrightnessController> controller;
    std::shared_ptr<BrightnessStatusItem> statusItem;
    bool canControlDisplays = false;
    // The last faults the display service told of while no display could be
    // controlled.
    std::vector<std::string> displayFaults;
    std::unique_ptr<platform::Timer> permissionTimer;
    std::shared_ptr<platform::WorkItem> refreshWork;
    std::vector<platform::ObserverToken> observers;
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
};

} // namespace lumeno
