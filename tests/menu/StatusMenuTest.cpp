/*
 * Checks what the status item puts in the menu bar: the menu's entries and their actions, the
 * button's icon and texts, and how setup state and updater change them. Setup state and brightness
 * are pushed in, while opening the menu pulls the rest: it refreshes the login entry, calls
 * onRefresh, where a new setup state may be pushed, and then decides whether the update entry is
 * enabled. Choosing an entry runs its action through the simulated menu, and the effects are read
 * from the counters of the simulated parts.
 */
#include "MenuWorld.h"

#include "app/SetupState.h"

#include <string>
#include <vector>

namespace lumeno::testing {
namespace {

using Displays = SetupState::Displays;

// The first flag is installed; with the other two set and the displays available, this is the
// state that gives the plain sun icon.
const SetupState readyState{true, true, true, Displays::available};

TEST_F(StatusItemTest, MenuHasTenEntriesWithTheirTitlesFlagsAndKeys)
{
    struct Entry {
        const char* title;
        bool separator;
        bool enabled;
        bool hasAction;
        const char* key;
    };
    // The order is that of the entry positions in MenuWorld.h. The first line is a dash until a
    // brightness arrives, the second is empty until a setup state arrives.
    const Entry expected[] = {
        {"\u2014", false, false, false, ""},
        {"", false, false, false, ""},
        {"Check Setup\u2026", false, true, true, ""},
        {"", true, false, false, ""},
        {"About Lumeno", false, true, true, ""},
        {"Open at Login", false, true, true, ""},
        {"", true, false, false, ""},
        {"Check for Updates\u2026", false, true, true, ""},
        {"", true, false, false, ""},
        {"Quit Lumeno", false, true, true, "q"},
    };
    sim::SimMenu& menu = world.menu();
    // With automatic enabling on, AppKit would decide the enabled state from targets and actions
    // and override what the status item sets.
    EXPECT_FALSE(menu.autoenablesItems());
    EXPECT_EQ(menu.delegate(), statusItem.get());
    // Fatal, because the loop indexes expected by the menu's size.
    ASSERT_EQ(menu.size(), std::size(expected));
    for (std::size_t index = 0; index < menu.size(); ++index) {
        SCOPED_TRACE(index);
        const sim::SimMenuItem& entry = menu.entry(index);
        EXPECT_EQ(entry.isSeparator(), expected[index].separator);
        // A separator's title and flags are not compared; its row just holds the place so that the
        // positions match.
        if (expected[index].separator) {
            continue;
        }
        EXPECT_EQ(entry.title(), expected[index].title);
        EXPECT_EQ(entry.isEnabled(), expected[index].enabled);
        EXPECT_EQ(entry.hasAction(), expected[index].hasAction);
        EXPECT_EQ(entry.keyEquivalent(), expected[index].key);
        EXPECT_FALSE(entry.isChecked());
    }
}

TEST_F(StatusItemTest, StartsSquareWithADimmedTemplateSunAndNoValue)
{
    sim::SimStatusItem& item = world.shownItem();
    EXPECT_TRUE(item.isSquare());
    sim::SimStatusButton& button = world.button();
    ASSERT_NE(button.simImage(), nullptr);
    EXPECT_EQ(button.simImage()->symbolName(), "sun.lefthalf.filled");
    // The icon has no description until a setup state gives it a title.
    EXPECT_EQ(button.simImage()->accessibilityDescription(), std::nullopt);
    EXPECT_TRUE(button.simImage()->isTemplate());
    EXPECT_EQ(button.imagePosition(), platform::ImagePosition::imageOnly);
    EXPECT_EQ(button.font(), (platform::Font{platform::Font::Family::monospacedDigitSystem,
                                             sim::SimFonts::standardSize, platform::Font::Weight::regular}));
    EXPECT_EQ(button.title(), "");
    EXPECT_EQ(button.toolTip(), "Lumeno");
    EXPECT_EQ(button.accessibilityLabel(), "Lumeno");
    EXPECT_EQ(button.accessibilityValue(), "\u2014");
    EXPECT_TRUE(button.appearsDisabled());
}

TEST(StatusMenu, FixedTitlesAreLocalizedButTheDashIsNot)
{
    MenuWorld world;
    // The titles are checked without opening the menu, so the translations must be in place before
    // the status item is made.
    world.localization.addTranslation("Check Setup\u2026", "Einrichtung pr\u00fcfen\u2026");
    world.localization.addTranslation("About Lumeno", "\u00dcber Lumeno");
    world.localization.addTranslation("Open at Login", "Beim Anmelden \u00f6ffnen");
    world.localization.addTranslation("Check for Updates\u2026", "Nach Updates suchen\u2026");
    world.localization.addTranslation("Quit Lumeno", "Lumeno beenden");
    // With translations present for the dash and the name, a lookup of either would show up in the
    // checks below.
    world.localization.addTranslation("\u2014", "translated dash");
    world.localization.addTranslation("Lumeno", "translated name");
    auto statusItem = world.makeStatusItem();

    sim::SimMenu& menu = world.menu();
    EXPECT_EQ(menu.entry(percentageEntry).title(), "\u2014");
    EXPECT_EQ(menu.entry(checkSetupEntry).title(), "Einrichtung pr\u00fcfen\u2026");
    EXPECT_EQ(menu.entry(aboutEntry).title(), "\u00dcber Lumeno");
    EXPECT_EQ(menu.entry(loginEntry).title(), "Beim Anmelden \u00f6ffnen");
    EXPECT_EQ(menu.entry(updateEntry).title(), "Nach Updates suchen\u2026");
    EXPECT_EQ(menu.entry(quitEntry).title(), "Lumeno beenden");
    EXPECT_EQ(world.button().toolTip(), "Lumeno");
    EXPECT_EQ(world.button().accessibilityLabel(), "Lumeno");
}

TEST_F(StatusItemTest, QuitGoesToTheApplicationAndNotToTheStatusItem)
{
    int setupShown = 0;
    int refreshes = 0;
    statusItem->onShowSetup = [&] { ++setupShown; };
    statusItem->onRefresh = [&] { ++refreshes; };

    EXPECT_TRUE(world.menu().choose(quitEntry));

    EXPECT_EQ(world.application.terminateCount(), 1);
    // The neighbouring actions are checked too, so a quit entry wired to one of them would fail
    // here.
    EXPECT_EQ(setupShown, 0);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(world.aboutPanel.ordered().size(), 0u);
    EXPECT_EQ(world.loginItems.registerCount(), 0);
}

TEST_F(StatusItemTest, CheckSetupCallsWhateverOnShowSetupHoldsAtTheClick)
{
    EXPECT_TRUE(world.menu().choose(checkSetupEntry)); // the default does nothing

    std::vector<std::string> calls;
    statusItem->onShowSetup = [&] { calls.push_back("first"); };
    world.menu().choose(checkSetupEntry);
    // Replaced after the menu was built: the entry must call the current function, not a copy
    // taken when it was made.
    statusItem->onShowSetup = [&] { calls.push_back("second"); };
    world.menu().choose(checkSetupEntry);

    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(StatusItemTest, OpeningTheMenuRefreshesLoginEntryThenFiresOnRefreshThenSetsTheUpdateEntry)
{
    // Started, so that the installed flag alone decides the update entry below.
    world.updater->start();
    sim::SimMenu& menu = world.menu();
    struct Seen {
        bool loginChecked;
        bool updateEnabled;
    };
    std::vector<Seen> seen;
    SetupState pushed{false, true, true, Displays::available};
    // Runs in the middle of an opening, which makes it the place to see what is already refreshed.
    // pushed is captured by reference, so a change made between openings takes effect at the next
    // one.
    statusItem->onRefresh = [&] {
        seen.push_back({menu.entry(loginEntry).isChecked(), menu.entry(updateEntry).isEnabled()});
        statusItem->updateSetupStatus(pushed);
    };

    world.loginItems.setStatus(LoginItemStatus::enabled);
    menu.open();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].loginChecked); // refreshed before onRefresh
    // The state pushed during this opening was not installed, so the started updater is not
    // enough.
    EXPECT_FALSE(menu.entry(updateEntry).isEnabled());

    // The state pushed during the refresh counts for the update entry.
    pushed.installed = true;
    menu.open();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[1].updateEnabled); // still the value of the previous opening
    EXPECT_TRUE(menu.entry(updateEntry).isEnabled());

    menu.open();
    EXPECT_EQ(seen.size(), 3u); // every opening refreshes
}

TEST(StatusMenu, UpdateEntryIsEnabledOnlyWhenInstalledAndTheUpdaterCanCheck)
{
    struct Case {
        bool installed;
        bool started;
        bool frameworkAllows;
        bool enabled;
    };
    // One missing condition is enough to disable the entry, and a framework that allows checks
    // does not help while the updater has not been started.
    const Case cases[] = {
        {true, true, true, true},    {false, true, true, false},  {true, false, true, false},
        {true, true, false, false},  {false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.installed << c.started << c.frameworkAllows);
        MenuWorld world;
        world.updateFramework.setCheckPossible(c.frameworkAllows);
        if (c.started) {
            world.updater->start();
        }
        auto statusItem = world.makeStatusItem();
        statusItem->updateSetupStatus({c.installed, true, true, Displays::available});

        world.menu().open();

        EXPECT_EQ(world.menu().entry(updateEntry).isEnabled(), c.enabled);
        // A disabled entry refuses to be chosen, so choose returns the expected enabled value and
        // the framework sees no check.
        EXPECT_EQ(world.menu().choose(updateEntry), c.enabled);
        EXPECT_EQ(world.updateFramework.checkCount(), c.enabled ? 1 : 0);
    }
}

TEST_F(StatusItemTest, CheckForUpdatesDoesNothingWhileTheUpdaterCannotCheck)
{
    // Called directly, past the menu, so the method must guard itself: an entry enabled at the
    // last opening may be out of date by the time it is clicked.
    statusItem->checkForUpdates(); // not started
    EXPECT_EQ(world.updateFramework.checkCount(), 0);

    world.updater->start();
    world.updateFramework.setCheckPossible(false);
    statusItem->checkForUpdates();
    EXPECT_EQ(world.updateFramework.checkCount(), 0);

    world.updateFramework.setCheckPossible(true);
    statusItem->checkForUpdates();
    EXPECT_EQ(world.updateFramework.checkCount(), 1);
}

TEST_F(StatusItemTest, SetupStateShowsInStatusLineTooltipAndIcon)
{
    struct Case {
        SetupState state;
        const char* symbol;
    };
    // The first row is ready; the others differ from it in one field, and that one field is enough
    // for the warning symbol.
    const Case cases[] = {
        {{true, true, true, Displays::available}, "sun.lefthalf.filled"},
        {{true, true, true, Displays::checking}, "exclamationmark.circle"},
        {{true, true, true, Displays::unavailable}, "exclamationmark.circle"},
        {{true, true, true, Displays::serviceUnavailable}, "exclamationmark.circle"},
        {{false, true, true, Displays::available}, "exclamationmark.circle"},
        {{true, false, true, Displays::available}, "exclamationmark.circle"},
        {{true, true, false, Displays::available}, "exclamationmark.circle"},
    };
    for (const Case& c : cases) {
        // Taken from the state itself, so the test checks that the same title reaches the places
        // below, not its wording.
        const std::string title(c.state.englishTitle());
        SCOPED_TRACE(title);
        statusItem->updateSetupStatus(c.state);

        EXPECT_EQ(world.menu().entry(setupStatusEntry).title(), title);
        EXPECT_FALSE(world.menu().entry(setupStatusEntry).isEnabled());
        EXPECT_EQ(world.button().toolTip(), "Lumeno: " + title);
        const sim::SimImage* image = world.button().simImage();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->symbolName(), c.symbol);
        EXPECT_EQ(image->accessibilityDescription(), title);
        EXPECT_TRUE(image->isTemplate());
    }
}

TEST(StatusMenu, SetupTitleIsLocalizedEverywhereItShows)
{
    MenuWorld world;
    world.localization.addTranslation("Ready to Sync Brightness", "Bereit");
    auto statusItem = world.makeStatusItem();

    statusItem->updateSetupStatus(readyState);

    EXPECT_EQ(world.menu().entry(setupStatusEntry).title(), "Bereit");
    // The name in front is fixed; the part after the colon is translated.
    EXPECT_EQ(world.button().toolTip(), "Lumeno: Bereit");
    EXPECT_EQ(world.button().simImage()->accessibilityDescription(), "Bereit");
}

TEST(StatusMenu, AMissingSymbolLeavesTheButtonWithoutImage)
{
    MenuWorld world;
    world.images.setMissing("exclamationmark.circle", true);
    auto statusItem = world.makeStatusItem();

    statusItem->updateSetupStatus({false, false, false, Displays::checking});

    // The sun must not stay behind, as it would suggest a ready state. The tooltip still carries
    // the title, which names the missing installation although other things are unmet too.
    EXPECT_EQ(world.button().image(), nullptr);
    EXPECT_EQ(world.button().toolTip(), "Lumeno: Move Lumeno to Applications");
}

TEST(StatusMenu, WithoutAButtonTheMenuStillWorks)
{
    MenuWorld world;
    world.statusBar.setGivesButtons(false);
    // Together with the ready state below, this lets the update entry be enabled when the menu
    // opens.
    world.updater->start();
    auto statusItem = world.makeStatusItem();
    int refreshes = 0;
    statusItem->onRefresh = [&] { ++refreshes; };

    statusItem->updateSetupStatus(readyState);
    statusItem->updateBrightness(0.5f);
    world.menu().open();

    // Asked through shownItem(), because button() would dereference this null.
    EXPECT_EQ(world.shownItem().simButton(), nullptr);
    EXPECT_EQ(world.menu().entry(setupStatusEntry).title(), "Ready to Sync Brightness");
    EXPECT_EQ(world.menu().entry(percentageEntry).title(), "50%");
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(world.menu().entry(updateEntry).isEnabled());
    EXPECT_TRUE(world.menu().choose(quitEntry));
    EXPECT_EQ(world.application.terminateCount(), 1);
}

TEST(StatusMenu, ReleasingTheStatusItemTakesItOutOfTheMenuBar)
{
    MenuWorld world;
    auto statusItem = world.makeStatusItem();
    EXPECT_EQ(world.statusBar.items().size(), 1u);

    // The destructor takes the item out of the bar; the test makes no other call for it.
    statusItem.reset();

    EXPECT_TRUE(world.statusBar.items().empty());
}

TEST(StatusMenu, TheSimulationDescribesTheItemAndItsMenuForPrinting)
{
    MenuWorld world;
    world.loginItems.setStatus(LoginItemStatus::enabled);
    auto statusItem = world.makeStatusItem();
    statusItem->updateSetupStatus({true, true, true, SetupState::Displays::available});
    statusItem->updateBrightness(0.5f);
    statusItem->showPercentage();
    // Opening brings the login check mark and the update entry up to date before the menu is
    // described.
    world.menu().open();

    // Length 70 is the 38 for the icon plus 32, the width of "100%" rounded up, although the title
    // is "50%".
    EXPECT_EQ(world.shownItem().describe(),
              "status item length 70, image sun.lefthalf.filled (template), image leading, title \"50%\", "
              "tooltip \"Lumeno: Ready to Sync Brightness\", value \"50%\"");
    // The update entry is disabled although the setup is ready, because the updater was not
    // started in this test.
    EXPECT_EQ(world.menu().describe(), "[ ] 50% (disabled)\n"
                                       "[ ] Ready to Sync Brightness (disabled)\n"
                                       "[ ] Check Setup\u2026\n"
                                       "---\n"
                                       "[ ] About Lumeno\n"
                                       "[x] Open at Login\n"
                                       "---\n"
                                       "[ ] Check for Updates\u2026 (disabled)\n"
                                       "---\n"
                                       "[ ] Quit Lumeno <q>\n");
}

} // namespace
} // namespace lumeno::testing
