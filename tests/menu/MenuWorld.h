/*
 * Builds the setting the menu tests run in: simulated platform parts, the real login item manager
 * and updater on top of them, and the status item that uses them. A test changes the simulated
 * parts, acts through the status item or its menu, and reads the effects back from the same parts.
 * Tests that need a setup before the status item exists create a MenuWorld and call makeStatusItem
 * themselves; the others use the fixture.
 */
#pragma once

#include "app/AppUpdater.h"
#include "menu/BrightnessStatusItem.h"
#include "menu/LoginItemManager.h"
#include "menu/MainAppLoginItemService.h"
#include "platform/sim/SimAboutPanel.h"
#include "platform/sim/SimAlerts.h"
#include "platform/sim/SimApplication.h"
#include "platform/sim/SimBundle.h"
#include "platform/sim/SimFonts.h"
#include "platform/sim/SimImages.h"
#include "platform/sim/SimLevelIndicator.h"
#include "platform/sim/SimLocalization.h"
#include "platform/sim/SimLog.h"
#include "platform/sim/SimLoginItems.h"
#include "platform/sim/SimMenu.h"
#include "platform/sim/SimPercentFormatter.h"
#include "platform/sim/SimScheduler.h"
#include "platform/sim/SimStatusBar.h"
#include "platform/sim/SimUpdateFramework.h"
#include "platform/sim/SimWidgets.h"

#include <gtest/gtest.h>

#include <memory>

namespace lumeno::testing {

// The simulated platform around one status item, with the shared login-item
// manager and updater the coordinator would hand it.
struct MenuWorld {
    sim::SimScheduler scheduler;
    // Members are built in declaration order, so scheduler must come before the queue that uses
    // it. The same holds for fonts and widgets, and for loginItems and loginItemManager.
    sim::SimMainQueue mainQueue{scheduler};
    sim::SimStatusBar statusBar;
    sim::SimMenus menus;
    sim::SimImages images;
    sim::SimFonts fonts;
    sim::SimPercentFormatter percentFormatter;
    sim::SimLevelIndicator levelIndicator;
    sim::SimLocalization localization;
    sim::SimApplication application;
    sim::SimAlerts alerts;
    sim::SimAboutPanel aboutPanel;
    sim::SimLoginItems loginItems;
    sim::SimBundle bundle;
    sim::SimLog log;
    sim::SimUpdateFramework updateFramework;
    sim::SimWidgets widgets{fonts};

    std::shared_ptr<LoginItemManager> loginItemManager =
        std::make_shared<LoginItemManager>(std::make_shared<MainAppLoginItemService>(loginItems));
    std::shared_ptr<AppUpdater> updater = std::make_shared<AppUpdater>(updateFramework);

    BrightnessStatusItem::Facilities facilities()
    {
        // Filled by position: the order here must match the fields of Facilities.
        return {statusBar, menus,      images,     fonts,  percentFormatter, levelIndicator, localization,
                mainQueue, application, alerts,    aboutPanel, loginItems, bundle,         log,
                widgets};
    }

    std::unique_ptr<BrightnessStatusItem> makeStatusItem()
    {
        return std::make_unique<BrightnessStatusItem>(facilities(), loginItemManager, updater);
    }

    sim::SimStatusItem& shownItem()
    {
        sim::SimStatusItem* item = statusBar.soleItem();
        EXPECT_NE(item, nullptr) << "expected exactly one status item in the menu bar";
        return *item;
    }
    sim::SimMenu& menu() { return *shownItem().simMenu(); }
    // Not for a status bar set to give no buttons: simButton() is null there.
    sim::SimStatusButton& button() { return *shownItem().simButton(); }
};

// Positions of the named entries in the menu.
inline constexpr std::size_t percentageEntry = 0;
inline constexpr std::size_t setupStatusEntry = 1;
inline constexpr std::size_t checkSetupEntry = 2;
// Positions 3, 6 and 8 have no name because separators stand there.
inline constexpr std::size_t aboutEntry = 4;
inline constexpr std::size_t loginEntry = 5;
inline constexpr std::size_t updateEntry = 7;
inline constexpr std::size_t quitEntry = 9;

// A fixture with the status item already in the menu bar.
class StatusItemTest : public ::testing::Test {
protected:
    MenuWorld world;
    // Declared after world because it is built from it; it is also destroyed first, while the
    // simulated platform still exists.
    std::unique_ptr<BrightnessStatusItem> statusItem = world.makeStatusItem();
};

} // namespace lumeno::testing
