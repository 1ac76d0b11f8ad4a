/*
 * Checks repeating timers on the simulated clock. A timer does nothing until it is added to the
 * run loop; from then on its ticks are work on the scheduler, which advance brings due.
 * Invalidating or destroying it must take that work away again.
 */
#include "platform/sim/SimTimers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace {

using lumeno::platform::Duration;

TEST(SimTimers, FirstTickComesOneIntervalAfterSchedulingThenRepeats)
{
    lumeno::sim::SimScheduler scheduler;
    lumeno::sim::SimTimers timers{scheduler};
    std::vector<Duration> ticks;
    auto timer = timers.makeRepeatingTimer(2s, 1s, [&] { ticks.push_back(scheduler.now()); });

    scheduler.advance(5s);
    EXPECT_TRUE(ticks.empty()) << "an unscheduled timer never fires";

    timer->addToMainRunLoop();
    scheduler.advance(6s);
    // Added at 5 s with an interval of 2 s, it ticks at 7, 9 and 11 s, the last exactly where the
    // clock stops.
    EXPECT_EQ(ticks, (std::vector<Duration>{7s, 9s, 11s}));
    EXPECT_EQ(timers.activeCount(), 1u);
    EXPECT_EQ(timers.timers()[0].tolerance, Duration(1s));
}

TEST(SimTimers, InvalidatingFromItsOwnTickOrByDestructionStopsIt)
{
    lumeno::sim::SimScheduler scheduler;
    lumeno::sim::SimTimers timers{scheduler};
    int ticks = 0;
    // Declared before it is made, because its own callback refers to it.
    std::unique_ptr<lumeno::platform::Timer> timer;
    timer = timers.makeRepeatingTimer(1s, 0s, [&] {
        if (++ticks == 2) {
            timer->invalidate();
        }
    });
    timer->addToMainRunLoop();
    scheduler.advance(10s);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer->isValid());

    int otherTicks = 0;
    auto other = timers.makeRepeatingTimer(1s, 0s, [&] { ++otherTicks; });
    other->addToMainRunLoop();
    // Destroyed before its first tick is due, without a call to invalidate.
    other.reset();
    scheduler.advance(10s);
    EXPECT_EQ(otherTicks, 0);
    EXPECT_EQ(timers.activeCount(), 0u);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

} // namespace
