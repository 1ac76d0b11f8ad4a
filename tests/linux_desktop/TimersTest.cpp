/*
 * Checks repeating timers driven by Qt's event loop: when the first tick comes, which timers count
 * as coarse, and what a tick may do to its own timer. A timer ticks only after addToMainRunLoop()
 * and while the loop runs, so the tests wait through waitUntil, and a wait that is expected to
 * time out shows that no tick came. The callbacks write to locals of the test that made them.
 */
#include "platform/linux/desktop/QtTimer.h"
#include "platform/linux/desktop/QtTimers.h"

#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using lumeno::platform::Duration;
using lumeno::platform::QtTimer;
using lumeno::platform::QtTimers;
using lumeno::platform::Timer;
using lumeno::testing::waitUntil;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(QtTimers, TicksRepeatedlyFromOneIntervalAfterItIsAdded)
{
    QtTimers timers;
    std::vector<Clock::time_point> ticks;
    auto timer = timers.makeRepeatingTimer(Duration(30ms), Duration::zero(), [&] { ticks.push_back(Clock::now()); });
    // Created unscheduled: nothing yet.
    EXPECT_FALSE(waitUntil([&] { return !ticks.empty(); }, 60ms));

    // Read before the timer is added, so that a tick cannot come less than one interval after it.
    const auto added = Clock::now();
    timer->addToMainRunLoop();
    ASSERT_TRUE(waitUntil([&] { return ticks.size() >= 3; }));
    EXPECT_GE(ticks.front() - added, 30ms);
    EXPECT_TRUE(timer->isValid());
}

TEST(QtTimers, AToleranceMakesACoarseTimer)
{
    const QtTimer precise(Duration(2s), Duration::zero(), [] {});
    const QtTimer tolerant(Duration(2s), Duration(1s), [] {});
    EXPECT_FALSE(precise.isCoarse());
    EXPECT_TRUE(tolerant.isCoarse());
}

TEST(QtTimers, ATickMayInvalidateOrDestroyItsOwnTimer)
{
    QtTimers timers;
    int invalidatingTicks = 0;
    std::unique_ptr<Timer> invalidating;
    invalidating = timers.makeRepeatingTimer(Duration(5ms), Duration::zero(), [&] {
        ++invalidatingTicks;
        invalidating->invalidate();
    });
    int destroyingTicks = 0;
    std::unique_ptr<Timer> destroying;
    // The callback counts first, because reset() destroys the timer it belongs to while it runs.
    destroying = timers.makeRepeatingTimer(Duration(5ms), Duration::zero(), [&] {
        ++destroyingTicks;
        destroying.reset();
    });
    invalidating->addToMainRunLoop();
    destroying->addToMainRunLoop();

    ASSERT_TRUE(waitUntil([&] { return invalidatingTicks > 0 && destroyingTicks > 0; }));
    // Several intervals later, still one tick each.
    EXPECT_FALSE(waitUntil([&] { return invalidatingTicks > 1 || destroyingTicks > 1; }, 50ms));
    EXPECT_FALSE(invalidating->isValid());
    EXPECT_EQ(destroying, nullptr);
}

} // namespace
