#pragma once

#include "app/SetupState.h"
#include "platform/Button.h"
#include "platform/KeysAssistance.h"
#include "platform/Label.h"
#include "platform/StackView.h"
#include "platform/Window.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno {

namespace platform {
class Application;
class Bundle;
class Fonts;
class Localization;
class MainQueue;
class Widgets;
class Workspace;
} // namespace platform

// The setup window: one section per missing condition, with what to do
// about it, and a ready message once nothing is missing. It knows nothing of
// how the conditions are found; the coordinator hands it each new state and
// reacts to its callbacks. The window, its controls and the last state live
// as long as the controller, so closing and showing again brings back the
// same window.
class SetupWindowController {
public:
    // The platform facilities the window uses.
    struct Facilities {
        const platform::MainQueue& mainQueue;
        platform::Widgets& widgets;
        const platform::Fonts& fonts;
        const platform::Localization& localization;
        platform::Application& application;
        platform::Workspace& workspace;
        const platform::Bundle& bundle;
    };

    explicit SetupWindowController(Facilities facilities);
    ~SetupWindowController();
    SetupWindowController(const SetupWindowController&) = delete;
    SetupWindowController& operator=(const SetupWindowController&) = delete;

    std::function<void()> onOpenSettings = [] {};
    std::function<void()> onCheckAgain = [] {};
    std::function<void()> onClose = [] {};

    // Shows `state`: texts, what is visible and enabled, and the window's
    // height.
    void render(const SetupState& state);
    // Lets the platform add its help to the key section (lines to bind,
    // buttons that act on the desktop). The key section then also shows
    // while the permission is missing or everything is ready, whenever the
    // platform has something to offer. `assistance` must outlive the window.
    void offerKeysAssistance(platform::KeysAssistance& assistance);
    // Brings the window up in front. `showsUsageHint` allows the usage hint
    // until the window closes.
    void show(bool showsUsageHint);

    // Button actions.
    void showInFinder();
    void openSettings();
    void toggleRecovery();
    void checkAgain();
    void closeSetup();

    // The window is about to close, by the Close button or its frame's.
    void windowWillClose();

    platform::Window& window() { return *managedWindow; }
    const platform::Window& window() const { return *managedWindow; }

private:
    void buildContent();
    std::unique_ptr<platform::StackView> makeSection(platform::Label& status, platform::Label& detail,
                                                     platform::Button* button);
    std::unique_ptr<platform::Button> makeButton(std::string_view title, void (SetupWindowController::*action)());
    void fitToContent();
    void setKeyTexts(const SetupState& state);
    std::string describeFindings(const std::vector<std::string>& faults) const;
    void showKeysOffer(const platform::KeysAssistance::Offer& offer);
    void performKeyAction(std::size_t index);
    std::string localized(std::string_view english) const;

    const std::unique_ptr<platform::Label> installationStatus;
    const std::unique_ptr<platform::Label> permissionStatus;
    const std::unique_ptr<platform::Label> keyStatus;
    const std::unique_ptr<platform::Label> summary;
    const std::unique_ptr<platform::Label> installationDetail;
    const std::unique_ptr<platform::Label> permissionDetail;
    const std::unique_ptr<platform::Label> keyDetail;
    // What the display service found wrong, under the key section's detail
    // while no display can be controlled.
    const std::unique_ptr<platform::Label> displayFindings;
    const std::unique_ptr<platform::Button> settingsButton;
    const std::unique_ptr<platform::Label> recovery;
    const std::unique_ptr<platform::Button> recoveryButton;
    const std::unique_ptr<platform::Label> usageHint;
    const std::unique_ptr<platform::Button> checkAgainButton;
    std::unique_ptr<platform::StackView> installationSection;
    std::unique_ptr<platform::StackView> permissionSection;
    std::unique_ptr<platform::StackView> keySection;
    std::optional<SetupState> lastState;
    bool showsUsageHint = false;
    platform::KeysAssistance* keysAssistance = nullptr;
    std::vector<platform::KeysAssistance::Action> keyActions;

    // The rest of the content, which nothing refers to once it is built. It
    // is declared after the views it holds, so containers go first.
    std::unique_ptr<platform::Button> showInFinderButton;
    std::unique_ptr<platform::Button> closeButton;
    std::unique_ptr<platform::Label> keyOffer;
    std::array<std::unique_ptr<platform::Button>, platform::KeysAssistance::maximumActions> keyActionButtons;
    std::unique_ptr<platform::StackView> keyActionRow;
    std::unique_ptr<platform::StackView> buttonRow;
    std::unique_ptr<platform::StackView> rootStack;
    Facilities facilities;
    std::unique_ptr<platform::Window> managedWindow;
};

} // namespace lumeno
