/*
 * Runs queued work on a simulated clock that moves only when the test tells it to. Work enters
 * through the main queue, a serial queue or the scheduler itself, and all three end up in the one
 * scheduler, which advance, advanceWithin and runPending then drain on the calling thread. Most
 * tests have their tasks log into a list and compare it with the expected order. Times are whole
 * microseconds.
 */
#include "platform/sim/SimScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using lumeno::platform::Duration;
using lumeno::platform::WorkItem;
using lumeno::sim::SimDispatch;
using lumeno::sim::SimMainQueue;
using lumeno::sim::SimScheduler;

namespace {

struct SchedulerFixture : ::testing::Test {
    // Declared first because both queues are built from it; it is also destroyed last.
    SimScheduler scheduler;
    SimMainQueue mainQueue{scheduler};
    SimDispatch dispatch{scheduler};
    std::vector<std::string> ran;

    // The time is read when the returned function runs, not when it is queued: "a" run at 400 ms
    // leaves "a@400000". The function keeps its own copy of the name but points to the fixture.
    auto record(std::string name)
    {
        return [this, name = std::move(name)] { ran.push_back(name + "@" + std::to_string(scheduler.now().count())); };
    }
};

TEST_F(SchedulerFixture, DelayedWorkRunsInDueOrderAtItsOwnTimeFirstComeFirstServed)
{
    // The latest item is queued first, so the order of queueing alone would give the wrong result.
    // The two at 400 ms are a tie, which the earlier arrival has to win.
    mainQueue.asyncAfter(3s, WorkItem::make(record("c")));
    mainQueue.asyncAfter(400ms, WorkItem::make(record("a")));
    mainQueue.asyncAfter(400ms, WorkItem::make(record("b")));
    mainQueue.async(record("now"));

    EXPECT_TRUE(ran.empty()) << "nothing runs before the clock is told to";
    scheduler.advance(1s);
    EXPECT_EQ(ran, (std::vector<std::string>{"now@0", "a@400000", "b@400000"}));
    // The last item ran at 0.4 s, yet the clock goes on to the full second asked for.
    EXPECT_EQ(scheduler.now(), Duration(1s));
    scheduler.advance(5s);
    EXPECT_EQ(ran.back(), "c@3000000");
    EXPECT_EQ(scheduler.now(), Duration(6s));
}

TEST_F(SchedulerFixture, DelaysAddUpExactly)
{
    // 0.4 s, then 1, 2 and 3 s after each: exactly 6.4 s, in whole microseconds.
    std::vector<Duration> delays{400ms, 1s, 2s, 3s};
    // The function refers to itself by reference, so it must stay alive until the clock has been
    // advanced. The index is copied into each item, because the call that made the item has
    // returned by the time it runs.
    std::function<void(std::size_t)> chain = [&](std::size_t index) {
        if (index == delays.size()) {
            ran.push_back(std::to_string(scheduler.now().count()));
            return;
        }
        mainQueue.asyncAfter(delays[index], WorkItem::make([&, index] { chain(index + 1); }));
    };
    chain(0);
    scheduler.advance(10s);
    EXPECT_EQ(ran, (std::vector<std::string>{"6400000"}));
}

TEST_F(SchedulerFixture, CancelledWorkItemNeverRuns)
{
    auto item = WorkItem::make(record("cancelled"));
    // The queue and the test share the item, so cancelling it through the test's pointer reaches
    // the one that is already queued.
    mainQueue.asyncAfter(1s, item);
    item->cancel();
    scheduler.advance(2s);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(item->isCancelled());
}

TEST_F(SchedulerFixture, SerialQueueTasksRunInOrderOffTheMainThread)
{
    auto queue = dispatch.makeSerialQueue("org.lumeno.test", lumeno::platform::QualityOfService::userInteractive);
    std::vector<bool> onMain;
    for (int i = 0; i < 3; ++i) {
        queue->async([&, i] {
            onMain.push_back(mainQueue.isMainThread());
            mainQueue.async([&, i] { ran.push_back("reply" + std::to_string(i) + (mainQueue.isMainThread() ? "+main" : "")); });
        });
    }
    EXPECT_TRUE(mainQueue.isMainThread());
    // Only the three tasks are pending here. Each queues a reply while it runs, and runPending has
    // to go on to those too, or the count below would be 3 and not 0.
    EXPECT_EQ(scheduler.pendingCount(), 3u);
    scheduler.runPending();
    EXPECT_EQ(onMain, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(ran, (std::vector<std::string>{"reply0+main", "reply1+main", "reply2+main"}));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    ASSERT_EQ(dispatch.createdQueues().size(), 1u);
    EXPECT_EQ(dispatch.createdQueues()[0].label, "org.lumeno.test");
}

TEST_F(SchedulerFixture, QueueMayBeDestroyedByItsOwnTask)
{
    struct Owner {
        std::unique_ptr<lumeno::platform::SerialQueue> queue;
    };
    auto owner = std::make_shared<Owner>();
    owner->queue = dispatch.makeSerialQueue("q", lumeno::platform::QualityOfService::utility);
    bool ran = false;
    // The task holds a share of the owner of its own queue. It is mutable because it gives up that
    // captured share.
    owner->queue->async([held = owner, &ran]() mutable {
        ran = true;
        held.reset();
    });
    // From here the task has the last share, so its reset destroys the queue while the queue's
    // task is still running.
    owner.reset();
    scheduler.runPending();
    EXPECT_TRUE(ran);
}

TEST_F(SchedulerFixture, ABoundedAdvanceStopsAtItsLastItemWhenARepeatingTaskOutrunsTheBound)
{
    // Reschedules itself every 2 s, as a repeating timer does.
    std::function<void()> tick = [&] {
        ran.push_back("tick");
        scheduler.scheduleAt(scheduler.now() + 2s, tick);
    };
    scheduler.scheduleAt(2s, tick);

    // The ticks fall at 2, 4, 6, 8 and 10 s; the one due exactly at the end counts.
    EXPECT_EQ(scheduler.advanceWithin(10s, 100), std::optional<std::size_t>(5));
    EXPECT_EQ(scheduler.now(), Duration(10s));
    // A year of ticks exceeds the limit, so 100 run, from 12 s to 210 s, and the answer is empty.
    // With the first five that makes 105.
    EXPECT_EQ(scheduler.advanceWithin(Duration(std::chrono::hours(24 * 365)), 100), std::nullopt);
    EXPECT_EQ(ran.size(), 105u);
    EXPECT_EQ(scheduler.now(), Duration(210s)) << "the time of the last item that ran";
    // What is left still runs, at its own time.
    EXPECT_EQ(scheduler.advanceWithin(2s, 100), std::optional<std::size_t>(1));
    EXPECT_EQ(scheduler.now(), Duration(212s));
}

TEST(MainThreadCheck, StopsTheProcessOffTheMainThread)
{
    // In this style the child process starts the test program anew instead of going on from a
    // fork, which matters once other threads exist. The simulated objects are made inside the
    // statement, so only the child has them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SimScheduler scheduler;
            SimMainQueue mainQueue{scheduler};
            SimDispatch dispatch{scheduler};
            auto queue = dispatch.makeSerialQueue("q", lumeno::platform::QualityOfService::utility);
            queue->async([&] { lumeno::platform::requireMainThread(mainQueue, "the test"); });
            scheduler.runPending();
        },
        "the test must run on the main thread");
}

} // namespace
