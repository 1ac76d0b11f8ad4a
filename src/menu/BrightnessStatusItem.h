#pragma once

#include "common/WeakPtr.h"
#include "platform/AboutPanel.h"
#include "platform/Alert.h"
#include "platform/Application.h"
#include "platform/Bundle.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/LevelIndicator.h"
#include "platform/Localization.h"
#include "platform/Logging.h"
#include "platform/LoginItems.h"
#include "platform/MainQueue.h"
#include "platform/Menu.h"
#include "platform/PercentFormatter.h"
#include "platform/StatusBar.h"
#include "platform/Widgets.h"
#include "platform/WorkItem.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumeno {

class AppUpdater;
class LoginItemManager;
class StatusMenuWindow;
struct SetupState;

// Lumeno's only permanent user interface: the icon in the menu bar and its
// menu. It mirrors the setup state, shows the brightness for a moment after
// each step, and carries the menu's actions (setup window, About panel, the
// login item, update check, Quit).
//
// Its work is spread by concern over BrightnessStatusItem*.cpp: the menu and
// setup status here, the percentage, the About panel and the login toggle in
// their own files.
class BrightnessStatusItem final : public platform::MenuDelegate {
public:
    // The platform facilities the status item works with; all of them must
    // outlive it.
    struct Facilities {
        platform::StatusBar& statusBar;
        platform::Menus& menus;
        platform::Images& images;
        platform::Fonts& fonts;
        platform::PercentFormatter& percentFormatter;
        // Shows the level on screen where the panel shows no title.
        platform::LevelIndicator& levelIndicator;
        platform::Localization& localization;
        platform::MainQueue& mainQueue;
        platform::Application& application;
        platform::Alerts& alerts;
        platform::AboutPanel& aboutPanel;
        // Only for opening the system's Login Items settings; the login item
        // itself is changed through the LoginItemManager.
        platform::LoginItems& loginItemSettings;
        platform::Bundle& bundle;
        platform::LogSink& logSink;
        // For the menu's window where no status item can be seen.
        platform::Widgets& widgets;
    };

    // Puts the item into the menu bar.
    BrightnessStatusItem(const Facilities& facilities, std::shared_ptr<LoginItemManager> loginItems,
                         std::shared_ptr<AppUpdater> updater);
    ~BrightnessStatusItem() override;
    BrightnessStatusItem(const BrightnessStatusItem&) = delete;
    BrightnessStatusItem& operator=(const BrightnessStatusItem&) = delete;

    // Whether the person can see the item and open its menu.
    bool isVisible() const;
    // The menu's entries in a window of their own, for a desktop that shows
    // no status item; refreshed as the menu is when it opens.
    void showMenuWindow();
    // Null until the window is first shown.
    StatusMenuWindow* currentMenuWindow() const { return menuWindow.get(); }

    // Setup state and menu.
    void updateSetupStatus(const SetupState& state);
    void updateLoginItem();
    void menuNeedsUpdate(platform::Menu& menu) override;
    void showSetup();
    void checkForUpdates();

    // The brightness percentage.
    void updateBrightness(std::optional<float> value);
    void showPercentage();
    void hidePercentage();
    std::string percentText(float value) const;

    // The About panel.
    void showAbout();

    // The "Open at Login" entry's action.
    void toggleLoginItem();

private:
    // The percentage entry's and the accessibility value's text while no
    // brightness is known.
    static constexpr std::string_view noValueText = "\u2014";

    void installMenu();
    // A menu action that calls `action` on this item while it exists. An
    // action can end in the item's own release (Quit, or a termination while
    // one of its alerts runs a modal loop): such an action touches the item
    // no more once that may have happened.
    std::function<void()> menuAction(void (BrightnessStatusItem::*action)());
    // Quit: the application winds the program down, this item included.
    std::function<void()> quitAction();

    std::string localized(std::string_view english) const;
    // Brings Lumeno to the front and runs an alert with localized texts;
    // returns the alert's answer. Needs nothing of the item, which a
    // termination during the alert's modal loop may release.
    static int runAlert(const Facilities& facilities, std::string_view message, std::string_view informativeText,
                        std::initializer_list<std::string_view> buttons);
    // Registers or unregisters the login item, telling the person about a
    // failure. Works on copies of what it needs: the item may be gone once
    // an alert has run.
    static void changeLoginItem(Facilities facilities, std::shared_ptr<LoginItemManager> loginItems,
                                platform::Logger logger, bool enabling);

    Facilities facilities;
    platform::Logger logger;
    std::unique_ptr<platform::StatusItem> item;
    std::shared_ptr<LoginItemManager> loginItems;
    std::shared_ptr<AppUpdater> updater;

public:
    // Set by the coordinator right after construction.
    std::function<void()> onShowSetup = [] {};
    std::function<void()> onRefresh = [] {};

private:
    std::shared_ptr<platform::MenuItem> setupStatusItem;
    std::shared_ptr<platform::MenuItem> updateItem;
    bool installed = false;
    std::shared_ptr<platform::MenuItem> loginItem;
    std::shared_ptr<platform::MenuItem> percentageItem;
    std::shared_ptr<platform::WorkItem> hidePercentageWork;
    std::unique_ptr<StatusMenuWindow> menuWindow;
    // The last value updateBrightness received, for the on-screen level.
    std::optional<float> brightness;
    // For the menu's actions and the pending hide of the percentage.
    WeakPtrFactory<BrightnessStatusItem> weakFactory{*this};
};

} // namespace lumeno
