/*
 * Tests a queue that runs work on the main thread: work posted from several threads, delayed
 * items, and work dropped before its turn. Posted work gets its chance to run while waitUntil
 * keeps the main thread's event loop going, so the tests post first, then wait, then compare what
 * ran.
 */
#include "platform/linux/desktop/QtMainQueue.h"

#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using lumeno::platform::Duration;
using lumeno::platform::QtMainQueue;
using lumeno::platform::WorkItem;
using lumeno::testing::waitUntil;
using namespace std::chrono_literals;

TEST(QtMainQueue, RunsWorkFromAnyThreadOnTheMainThreadInOrder)
{
    QtMainQueue queue;
    std::vector<int> order;
    bool allOnMain = true;
    auto record = [&](int value) {
        // The value is captured by copy because record() has returned by the time the work runs; a
        // reference to its parameter would dangle.
        return [&, value] {
            allOnMain = allOnMain && queue.isMainThread();
            order.push_back(value);
        };
    };
    queue.async(record(1));
    std::thread other([&] {
        EXPECT_FALSE(queue.isMainThread());
        queue.async(record(2));
        queue.async(record(3));
    });
    // Joining first puts 2 and 3 into the queue before 4 is posted; without it their order would
    // be left to chance.
    other.join();
    queue.async(record(4));
    ASSERT_TRUE(waitUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(allOnMain);
}

TEST(QtMainQueue, DelayedItemsRunByDueTimeAndCancelledOnesNever)
{
    QtMainQueue queue;
    std::vector<std::string> ran;
    auto late = WorkItem::make([&] { ran.push_back("late"); });
    auto cancelled = WorkItem::make([&] { ran.push_back("cancelled"); });
    auto early = WorkItem::make([&] { ran.push_back("early"); });
    const auto start = std::chrono::steady_clock::now();
    // Posted out of due order, 120 ms before 40 ms, so a queue that kept the order of posting
    // would fail.
    queue.asyncAfter(Duration(120ms), late);
    queue.asyncAfter(Duration(10ms), cancelled);
    queue.asyncAfter(Duration(40ms), early);
    cancelled->cancel();

    ASSERT_TRUE(waitUntil([&] { return ran.size() == 2; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 120ms);
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "late"}));
    EXPECT_FALSE(late->isPending());
}

TEST(QtMainQueue, ACancelledItemLeavesNoTimerBehind)
{
    // A cancelled debounce must not wake an idle Lumeno when its time comes.
    QtMainQueue queue;
    auto item = WorkItem::make([] {});
    queue.asyncAfter(Duration(std::chrono::seconds(30)), item);
    EXPECT_EQ(queue.pendingDelayedWork(), 1u);
    item->cancel();
    EXPECT_EQ(queue.pendingDelayedWork(), 0u);
}

TEST(QtMainQueue, WorkItemsMayScheduleAndCancelFromInsideTheirBody)
{
    QtMainQueue queue;
    int runs = 0;
    std::shared_ptr<WorkItem> next;
    auto first = WorkItem::make([&] {
        ++runs;
        next = WorkItem::make([&] { ++runs; });
        queue.asyncAfter(Duration(1ms), next);
    });
    // The first item raises runs to 1 and schedules the next from inside its own body; that one
    // raises it to 2 and ends the wait.
    queue.asyncAfter(Duration(1ms), first);
    ASSERT_TRUE(waitUntil([&] { return runs == 2; }));
    EXPECT_EQ(queue.pendingDelayedWork(), 0u);
}

TEST(QtMainQueue, DroppedWorkIsReleasedAtOnceAndNeverRuns)
{
    // What the work holds goes when it is dropped, not later when the queue
    // itself goes (by then what it reaches may be gone).
    QtMainQueue queue;
    auto held = std::make_shared<int>(0);
    bool ran = false;
    queue.async([&ran, held] { ran = true; });
    queue.asyncAfter(Duration(1ms), WorkItem::make([&ran, held] { ran = true; }));
    std::thread other([&queue, &ran, held] { queue.async([&ran, held] { ran = true; }); });
    other.join();
    // Four owners: the local variable and one copy in each of the three pieces of waiting work.
    EXPECT_EQ(held.use_count(), 4);

    queue.dropPendingWork();
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(queue.pendingDelayedWork(), 0u);
    EXPECT_FALSE(waitUntil([&] { return ran; }, 50ms));
}

TEST(QtMainQueue, WorkStillPostedWhenTheQueueGoesIsDropped)
{
    // Declared outside the queue's scope, so that work running too late would still write to a
    // living variable.
    bool ran = false;
    {
        QtMainQueue queue;
        queue.async([&] { ran = true; });
    }
    EXPECT_FALSE(waitUntil([&] { return ran; }, 50ms));
}

} // namespace
