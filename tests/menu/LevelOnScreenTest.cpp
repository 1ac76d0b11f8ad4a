#include "MenuWorld.h"

#include <chrono>

namespace lumeno::testing {
namespace {

using namespace std::chrono_literals;

// The level on screen goes with the title beside the icon: up with a step,
// following values while up, and down with it.
class LevelOnScreenTest : public StatusItemTest {
protected:
    const std::optional<sim::SimLevelIndicator::Shown>& shown() const { return world.levelIndicator.shown(); }
};

TEST_F(LevelOnScreenTest, AStepPutsTheLevelOnScreenUntilTheTitleGoes)
{
    statusItem->updateBrightness(0.125f);
    statusItem->showPercentage();

    ASSERT_TRUE(shown().has_value());
    EXPECT_EQ(shown()->level, 0.125f);
    // The same text as the title, ties to even included.
    EXPECT_EQ(shown()->text, "12%");
    EXPECT_EQ(world.button().title(), shown()->text);

    world.scheduler.advance(1499ms);
    EXPECT_TRUE(shown().has_value());
    world.scheduler.advance(1ms);
    EXPECT_FALSE(shown().has_value());
}

TEST_F(LevelOnScreenTest, QuickStepsReplaceTheLevelAndKeepItUntilAfterTheLast)
{
    statusItem->updateBrightness(0.5f);
    statusItem->showPercentage();
    world.scheduler.advance(1000ms);
    statusItem->updateBrightness(0.5625f);
    statusItem->showPercentage();

    ASSERT_TRUE(shown().has_value());
    EXPECT_EQ(shown()->text, "56%");
    world.scheduler.advance(1499ms);
    EXPECT_TRUE(shown().has_value());
    world.scheduler.advance(1ms);
    EXPECT_FALSE(shown().has_value());
}

TEST_F(LevelOnScreenTest, AValueWhileShownFollowsOnScreenWithoutExtendingIt)
{
    statusItem->updateBrightness(0.5f);
    statusItem->showPercentage();
    world.scheduler.advance(1000ms);

    statusItem->updateBrightness(0.75f);
    ASSERT_TRUE(shown().has_value());
    EXPECT_EQ(shown()->level, 0.75f);
    EXPECT_EQ(shown()->text, "75%");

    world.scheduler.advance(500ms);
    EXPECT_FALSE(shown().has_value());
}

TEST_F(LevelOnScreenTest, AFailedStepTakesTheLevelOffAtOnce)
{
    statusItem->updateBrightness(0.5f);
    statusItem->showPercentage();

    statusItem->updateBrightness(std::nullopt);

    EXPECT_FALSE(shown().has_value());
}

TEST_F(LevelOnScreenTest, ValuesWithoutAStepNeverReachTheScreen)
{
    statusItem->updateBrightness(0.5f);
    statusItem->updateBrightness(0.25f);
    // Sleep reports an absent value; a step with no value known shows nothing.
    statusItem->updateBrightness(std::nullopt);
    statusItem->showPercentage();

    EXPECT_EQ(world.levelIndicator.showCount(), 0);
}

} // namespace
} // namespace lumeno::testing
