// A menu action may end in the release of the status item that carries it:
// Quit terminates the application, which lets go of the item, and a
// termination can arrive while one of the item's alerts runs its modal loop.
// Under AddressSanitizer a use of the released item is a failure.

#include "MenuWorld.h"

namespace lumeno::testing {
namespace {

TEST(StatusItemOwnership, QuitMayReleaseTheStatusItemUnderItsOwnAction)
{
    MenuWorld world;
    std::unique_ptr<BrightnessStatusItem> statusItem = world.makeStatusItem();
    world.application.onOutwardAction = [&](const sim::SimOutwardAction& action) {
        if (action.kind == sim::SimOutwardAction::Kind::terminate) {
            statusItem.reset(); // what the coordinator does at termination
        }
    };

    EXPECT_TRUE(world.menu().choose(quitEntry));
    EXPECT_EQ(statusItem, nullptr);
    EXPECT_TRUE(world.statusBar.items().empty());
    EXPECT_EQ(world.application.terminateCount(), 1);
}

TEST(StatusItemOwnership, ATerminationWhileTheLoginAlertIsOpenLetsTheToggleFinish)
{
    MenuWorld world;
    world.loginItems.setStatus(LoginItemStatus::notRegistered);
    std::unique_ptr<BrightnessStatusItem> statusItem = world.makeStatusItem();
    sim::SimMenu& menu = world.menu();
    world.alerts.queueAnswer(platform::alertFirstButtonReturn);
    world.alerts.setWhileShown([&] { statusItem.reset(); });

    EXPECT_TRUE(menu.choose(loginEntry));
    EXPECT_EQ(statusItem, nullptr);
    // The person had answered "Open at Login"; that answer is not lost.
    EXPECT_EQ(world.loginItems.registerCount(), 1);
}

TEST(StatusItemOwnership, AnActionChosenAfterTheItemIsGoneDoesNothing)
{
    MenuWorld world;
    std::unique_ptr<BrightnessStatusItem> statusItem = world.makeStatusItem();
    // A platform may still hold an entry (a menu being shown) after the item
    // went away.
    std::shared_ptr<sim::SimMenuItem> about = world.menu().sharedEntry(aboutEntry);
    statusItem.reset();
    about->performAction();
    EXPECT_TRUE(world.aboutPanel.ordered().empty());
}

} // namespace
} // namespace lumeno::testing
