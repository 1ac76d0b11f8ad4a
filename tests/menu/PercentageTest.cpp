/*
 * Checks when the percentage appears beside the icon, how long it stays and how wide the item
 * becomes. updateBrightness delivers a value, and showPercentage, called after it for a step,
 * opens the title and starts a countdown of 1500 ms. The simulated scheduler moves time by hand,
 * so a test can look one millisecond before the end and exactly at it. A new value changes an open
 * title without moving its deadline, a new step moves the deadline, and an absent value closes the
 * title at once.
 */
#include "MenuWorld.h"

#include <chrono>
#include <cmath>

namespace lumeno::testing {
namespace {

using namespace std::chrono_literals;

// "100%" in the button's font (monospaced-digit system font, standard size),
// rounded up, plus the room for the icon.
double shownLength(const MenuWorld& world)
{
    const platform::Font font{platform::Font::Family::monospacedDigitSystem, sim::SimFonts::standardSize,
                              platform::Font::Weight::regular};
    // Measured from the text for 100 percent, not the current value, so the item keeps one width
    // while values change.
    return std::ceil(world.fonts.textWidth("100%", font)) + 38.0;
}

// Shown means both changes together: the item has left its square length and the image has moved
// aside for the title.
bool showsPercentage(MenuWorld& world)
{
    return !world.shownItem().isSquare() && world.button().imagePosition() == platform::ImagePosition::imageLeading;
}

TEST_F(StatusItemTest, AStepShowsThePercentageNextToTheIconForOneAndAHalfSeconds)
{
    statusItem->updateBrightness(0.5f);
    statusItem->showPercentage();

    EXPECT_EQ(world.button().title(), "50%");
    EXPECT_EQ(world.button().imagePosition(), platform::ImagePosition::imageLeading);
    EXPECT_EQ(world.shownItem().length(), shownLength(world));
    EXPECT_FALSE(world.button().appearsDisabled());
    EXPECT_EQ(world.button().accessibilityValue(), "50%");
    EXPECT_EQ(world.menu().entry(percentageEntry).title(), "50%");

    // At 1499 ms the title is still there; the next millisecond reaches 1500 and hides it, so the
    // end itself counts as expired.
    world.scheduler.advance(1499ms);
    EXPECT_TRUE(showsPercentage(world));
    world.scheduler.advance(1ms);
    EXPECT_TRUE(world.shownItem().isSquare());
    EXPECT_EQ(world.button().title(), "");
    EXPECT_EQ(world.button().imagePosition(), platform::ImagePosition::imageOnly);
    // The value stays in the menu and for assistive technology.
    EXPECT_EQ(world.menu().entry(percentageEntry).title(), "50%");
    EXPECT_EQ(world.button().accessibilityValue(), "50%");
    EXPECT_EQ(world.scheduler.pendingCount(), 0u);
}

TEST_F(StatusItemTest, QuickStepsKeepThePercentageUntilOneAndAHalfSecondsAfterTheLast)
{
    statusItem->updateBrightness(0.5f);
    statusItem->showPercentage();
    world.scheduler.advance(1000ms);
    statusItem->updateBrightness(0.5625f);
    statusItem->showPercentage();
    world.scheduler.advance(1000ms);
    statusItem->updateBrightness(0.625f);
    statusItem->showPercentage();

    // The steps fall at 0, 1000 and 2000 ms, so the title must last to 3500. A countdown left from
    // the first step would hide it at 1500.
    world.scheduler.advance(1499ms);
    EXPECT_TRUE(showsPercentage(world));
    // 0.625 is 62.5 percent, a tie that goes to the even 62.
    EXPECT_EQ(world.button().title(), "62%");
    world.scheduler.advance(1ms);
    EXPECT_TRUE(world.shownItem().isSquare());
    EXPECT_EQ(world.scheduler.pendingCount(), 0u);
}

TEST_F(StatusItemTest, AValueWhileShownFollowsInTheTitleButDoesNotExtendTheCountdown)
{
    statusItem->updateBrightness(0.5f);
    statusItem->showPercentage();
    world.scheduler.advance(1000ms);

    statusItem->updateBrightness(0.75f);
    EXPECT_EQ(world.button().title(), "75%");

    // 1000 and 500 make 1500 ms from the step: the value at 1000 has not moved the end.
    world.scheduler.advance(500ms);
    EXPECT_TRUE(world.shownItem().isSquare());
    EXPECT_EQ(world.button().title(), "");
}

TEST_F(StatusItemTest, AnAbsentValueHidesAtOnceAndDimsTheButton)
{
    statusItem->updateBrightness(0.5f);
    statusItem->showPercentage();

    statusItem->updateBrightness(std::nullopt);

    EXPECT_TRUE(world.shownItem().isSquare());
    EXPECT_EQ(world.button().title(), "");
    EXPECT_EQ(world.button().imagePosition(), platform::ImagePosition::imageOnly);
    EXPECT_TRUE(world.button().appearsDisabled());
    EXPECT_EQ(world.button().accessibilityValue(), "\u2014");
    EXPECT_EQ(world.menu().entry(percentageEntry).title(), "\u2014");

    // The cancelled countdown must not touch a later showing.
    world.scheduler.advance(1000ms);
    statusItem->updateBrightness(0.25f);
    statusItem->showPercentage();
    // The first showing would have ended at 1500 ms. The second starts at 1000 and ends at 2500,
    // so at 2000 the title is still due.
    world.scheduler.advance(1000ms);
    EXPECT_TRUE(showsPercentage(world));
}

TEST_F(StatusItemTest, AValueWhileHiddenChangesOnlyTheMenuEntryAndTheAccessibilityValue)
{
    statusItem->updateBrightness(0.75f);

    EXPECT_EQ(world.menu().entry(percentageEntry).title(), "75%");
    EXPECT_EQ(world.button().accessibilityValue(), "75%");
    EXPECT_FALSE(world.button().appearsDisabled());
    EXPECT_EQ(world.button().title(), "");
    EXPECT_EQ(world.button().imagePosition(), platform::ImagePosition::imageOnly);
    EXPECT_TRUE(world.shownItem().isSquare());
    // No step, so no countdown was started.
    EXPECT_EQ(world.scheduler.pendingCount(), 0u);
}

TEST_F(StatusItemTest, AfterTheCountdownValuesWithoutAStepLeaveTheItemSquare)
{
    statusItem->updateBrightness(0.5f);
    statusItem->showPercentage();
    world.scheduler.advance(1500ms);

    statusItem->updateBrightness(0.5625f);
    statusItem->updateBrightness(0.625f);

    EXPECT_TRUE(world.shownItem().isSquare());
    EXPECT_EQ(world.button().title(), "");
    EXPECT_EQ(world.menu().entry(percentageEntry).title(), "62%");
}

TEST_F(StatusItemTest, TheWidthDoesNotDependOnTheValue)
{
    // Texts with one, two and three digits must give the same length.
    for (float value : {0.0f, 0.05f, 0.5f, 1.0f}) {
        SCOPED_TRACE(value);
        statusItem->updateBrightness(value);
        statusItem->showPercentage();
        EXPECT_EQ(world.shownItem().length(), shownLength(world));
    }
}

TEST_F(StatusItemTest, TheWidthFollowsTheLocalesWidestText)
{
    world.percentFormatter.setLocale("de_DE");
    statusItem->updateBrightness(0.5f);
    statusItem->showPercentage();

    // 0.5 is shown, but the length comes from the German text for 100 percent, with its no-break
    // space.
    const platform::Font font = *world.button().font();
    EXPECT_EQ(world.shownItem().length(), std::ceil(world.fonts.textWidth("100\u00a0%", font)) + 38.0);
    EXPECT_EQ(world.button().title(), "50\u00a0%");
}

TEST(Percentage, WithoutAButtonOnlyTheMenuEntryAndTheLengthChange)
{
    MenuWorld world;
    // Must come before makeStatusItem, so that the item is created without a button.
    world.statusBar.setGivesButtons(false);
    auto statusItem = world.makeStatusItem();

    statusItem->updateBrightness(0.5f);
    statusItem->showPercentage();

    // No button, so no button font: the menu bar's font at its default size.
    const platform::Font menuBarFont{platform::Font::Family::menuBar, 0.0, platform::Font::Weight::regular};
    EXPECT_EQ(world.shownItem().length(), std::ceil(world.fonts.textWidth("100%", menuBarFont)) + 38.0);
    EXPECT_EQ(world.menu().entry(percentageEntry).title(), "50%");
    world.scheduler.advance(1500ms);
    EXPECT_TRUE(world.shownItem().isSquare());
}

TEST(Percentage, APendingHideOfAReleasedStatusItemDoesNothing)
{
    MenuWorld world;
    auto statusItem = world.makeStatusItem();
    statusItem->updateBrightness(0.5f);
    statusItem->showPercentage();

    statusItem.reset();

    // Releasing the status item leaves the hide scheduled. It still runs, as the 1 returned by
    // advance shows, and so must cope with the item being gone.
    EXPECT_EQ(world.scheduler.pendingCount(), 1u);
    EXPECT_EQ(world.scheduler.advance(1500ms), 1u);
    EXPECT_TRUE(world.statusBar.items().empty());
}

} // namespace
} // namespace lumeno::testing
