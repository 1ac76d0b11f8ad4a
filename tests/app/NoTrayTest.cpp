// A desktop that shows no status item: launching Lumeno again brings up the
// menu's entries in a window, and each of them does what the menu's does.
#include "CoordinatorWorld.h"

#include "menu/BrightnessStatusItem.h"
#include "menu/StatusMenuWindow.h"
#include "platform/Alert.h"
#include "platform/sim/SimCheckbox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lumeno::testing {
namespace {

class NoTray : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so the tests can use the menu
    // window without checking for null.
    void SetUp() override
    {
        w.returningUserWithTwoDisplays();
        // Must come before launch, so that the status item is created on a desktop that already
        // hides it.
        w.sim.statusBar.setShowsItems(false);
        w.launch();
        // Gives the startup work one virtual second, after which the displays have synchronized
        // and the level is settled.
        w.advance(1);
        ASSERT_FALSE(w.windowVisible()) << "a returning user's quiet launch shows nothing";
        ASSERT_EQ(w.sim.application.reopen(false), false);
        ASSERT_NE(menuWindow(), nullptr) << "launching again brings up the menu's window";
    }

    // Null until the status item has made a menu window, so it also tells whether one exists at
    // all.
    sim::SimWindow* menuWindow() const
    {
        BrightnessStatusItem* item = w.app->currentStatusItem();
        StatusMenuWindow* window = item ? item->currentMenuWindow() : nullptr;
        return window ? dynamic_cast<sim::SimWindow*>(&window->window()) : nullptr;
    }
    std::vector<std::string> shown() const { return menuWindow()->shownContent(); }
    // False means either that no button has this title or that the button refused the click;
    // callers can't tell the two apart.
    bool click(const char* title) const
    {
        sim::SimButton* button = menuWindow()->findButton(title);
        return button != nullptr && button->click();
    }
    sim::SimCheckbox& loginBox() const { return *menuWindow()->findCheckbox("Open at Login"); }

    // Each test gets a new fixture object, so counters, queued answers and displays start afresh.
    CoordinatorWorld w;
};

TEST_F(NoTray, LaunchingAgainShowsTheMenuEntriesInsteadOfTheSetupWindow)
{
    EXPECT_TRUE(menuWindow()->isVisible());
    EXPECT_TRUE(menuWindow()->isKey());
    EXPECT_FALSE(w.windowVisible());
    // The order is part of the check. Square brackets mark controls, and the blank pair shows the
    // login box unchecked.
    const std::vector<std::string> expected = {
        "40%", // the main display's level after the first synchronization
        "Ready to Sync Brightness",
        "No tray on this desktop shows Lumeno’s icon, so its menu is here. Launch Lumeno again to bring this "
        "window back.",
        "[Check Setup…]",
        "[About Lumeno]",
        "[ ] Open at Login",
        "[Check for Updates…]",
        "[Quit Lumeno]",
    };
    // Leading spaces are stripped so that only text and order are compared. Each line needs a
    // non-space character, since substr throws when find_first_not_of returns npos.
    std::vector<std::string> texts;
    for (const std::string& line : shown()) {
        texts.push_back(line.substr(line.find_first_not_of(' ')));
    }
    EXPECT_EQ(texts, expected) << menuWindow()->describe();
}

TEST_F(NoTray, TheLevelAndStatusFollowEachStepWhileTheWindowIsOpen)
{
    // One press and release takes the main display from 40% to 46%, and the open window has to
    // show it without being launched again.
    w.keyDown(CoordinatorWorld::upKey);
    w.keyUp(CoordinatorWorld::upKey);
    w.advance(0.1);
    EXPECT_EQ(shown().front().substr(shown().front().find_first_not_of(' ')), "46%");

    w.sim.displays.disconnect(1);
    w.sim.displays.disconnect(2);
    w.advance(10);
    EXPECT_NE(std::find_if(shown().begin(), shown().end(),
                           [](const std::string& line) { return line.find("No Supported Display") != std::string::npos; }),
              shown().end())
        << menuWindow()->describe();
}

TEST_F(NoTray, CheckSetupOpensTheSetupWindow)
{
    // SetUp has asserted that the setup window is not visible, so its appearance comes from this
    // click.
    ASSERT_TRUE(click("Check Setup…"));
    EXPECT_TRUE(w.windowVisible());
}

TEST_F(NoTray, AboutOpensTheAboutPanel)
{
    ASSERT_TRUE(click("About Lumeno"));
    // Fatal, because back() on an empty list is undefined.
    ASSERT_TRUE(w.sim.aboutPanel.isOpen());
    EXPECT_EQ(w.sim.aboutPanel.ordered().back().applicationName, "Lumeno");
}

TEST_F(NoTray, TheLoginBoxAsksThenRegistersAndFollowsTheStatus)
{
    // Answers are queued before the click that raises the alert, since the result is checked as
    // soon as click() returns. The first button's code plus one is the second button.
    w.sim.alerts.queueAnswer(platform::alertFirstButtonReturn + 1); // Cancel
    ASSERT_TRUE(loginBox().click());
    EXPECT_EQ(w.sim.loginItems.registerCount(), 0);
    EXPECT_FALSE(loginBox().isChecked()) << "a cancelled confirmation leaves the box as it was";

    w.sim.alerts.queueAnswer(platform::alertFirstButtonReturn);
    ASSERT_TRUE(loginBox().click());
    EXPECT_EQ(w.sim.loginItems.registerCount(), 1);
    EXPECT_TRUE(loginBox().isChecked());

    // No answer is queued for this click: unchecking is expected to unregister without a
    // confirmation.
    ASSERT_TRUE(loginBox().click());
    EXPECT_EQ(w.sim.loginItems.unregisterCount(), 1);
    EXPECT_FALSE(loginBox().isChecked());
}

TEST_F(NoTray, CheckForUpdatesStartsAUserCheck)
{
    ASSERT_TRUE(click("Check for Updates…"));
    // Exactly one also shows that neither the launch nor the reopen started a counted check.
    EXPECT_EQ(w.sim.updateFramework.checkCount(), 1);
}

TEST_F(NoTray, CheckForUpdatesIsOffWhenTheUpdaterCannotCheck)
{
    w.sim.updateFramework.setCheckPossible(false);
    // Launching again comes between changing the updater's state and trying the button, so the
    // entry is tested after the window has been brought up anew.
    ASSERT_EQ(w.sim.application.reopen(true), false);
    EXPECT_FALSE(click("Check for Updates…"));
    EXPECT_EQ(w.sim.updateFramework.checkCount(), 0);

    // The same title working once checks are possible shows that the button can come back on in
    // the same session.
    w.sim.updateFramework.setCheckPossible(true);
    ASSERT_EQ(w.sim.application.reopen(true), false);
    EXPECT_TRUE(click("Check for Updates…"));
}

TEST_F(NoTray, QuitEndsTheApplication)
{
    ASSERT_TRUE(click("Quit Lumeno"));
    EXPECT_TRUE(w.sim.application.hasTerminated());
    // The world still owns the delegate after termination, so its state can be read to see that
    // the status item is gone.
    EXPECT_FALSE(w.state().statusItemPresent);
}

TEST_F(NoTray, ClosingAndLaunchingAgainBringsBackTheSameWindow)
{
    // Kept across the close to compare identity later. The pointer is also read after closing, so
    // closing must hide the window and not destroy it.
    sim::SimWindow* first = menuWindow();
    ASSERT_TRUE(first->clickCloseButton());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(w.sim.application.reopen(false), false);
    EXPECT_EQ(menuWindow(), first);
    EXPECT_TRUE(first->isVisible());
}

// Uses its own world instead of the fixture, because the fixture hides status items. With the item
// showing, the same relaunch must lead to the setup window, and the menu window must never have
// been made.
TEST(Tray, LaunchingAgainWithAVisibleItemShowsTheSetupWindowAndNoMenuWindow)
{
    CoordinatorWorld w;
    w.returningUserWithTwoDisplays();
    w.launch();
    w.advance(1);
    EXPECT_EQ(w.sim.application.reopen(false), false);
    EXPECT_TRUE(w.windowVisible());
    EXPECT_EQ(w.app->currentStatusItem()->currentMenuWindow(), nullptr);
}

} // namespace
} // namespace lumeno::testing
