/*
 * Checks the serial queue that runs its tasks on a real worker thread. Destroyed from outside, the
 * queue waits for its tasks; destroyed from one of its own tasks, it cannot wait for the thread it
 * is on, so the worker is left to OrphanedWorkers, which joins it later.
 */
#include "platform/shared/ThreadSerialQueue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using lumeno::platform::OrphanedWorkers;
using lumeno::platform::QualityOfService;
using lumeno::platform::ThreadSerialQueue;

TEST(ThreadSerialQueue, RunsEveryTaskInOrderOnOneOtherThread)
{
    // Neither list needs a lock: the worker alone writes to them, and the test reads them only
    // after the queue's destructor has waited.
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    {
        ThreadSerialQueue queue("org.lumeno.test", QualityOfService::userInteractive, std::make_shared<OrphanedWorkers>());
        for (int i = 0; i < 200; ++i) {
            queue.async([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
    } // the destructor waits for the queued tasks
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(threads[i], threads[0]);
    }
    EXPECT_NE(threads[0], std::this_thread::get_id());
}

TEST(ThreadSerialQueue, DestroyedFromItsOwnTaskItFinishesItsTasksAndItsWorkerEndsWhereItsOrphansAreJoined)
{
    auto orphans = std::make_shared<OrphanedWorkers>();
    // The outer pointer is shared between the test and the destroying task, so both see the same
    // inner pointer become null.
    auto queue = std::make_shared<std::unique_ptr<ThreadSerialQueue>>(
        std::make_unique<ThreadSerialQueue>("q", QualityOfService::utility, orphans));
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool destroyed = false;
    std::vector<int> ranAfter;
    // Takes the flag by reference and reads it under the mutex, so whoever sets a flag must hold
    // the mutex too.
    auto waitFor = [&](const bool& flag) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return flag; });
    };
    // Held until everything is queued, so that the destroying task is not
    // the last one.
    (*queue)->async([&] { waitFor(open); });
    (*queue)->async([queue, &mutex, &changed, &destroyed] {
        queue->reset();
        std::lock_guard lock(mutex);
        destroyed = true;
        changed.notify_all();
    });
    // Queued while the worker is still held in the first task. Were it let go earlier, the second
    // task could null the pointer that this loop goes through.
    for (int i = 0; i < 3; ++i) {
        (*queue)->async([&ranAfter, i] { ranAfter.push_back(i); });
    }
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    changed.notify_all();
    waitFor(destroyed);
    // Seeing destroyed is not enough, because the three later tasks may still be running then.
    // Only after the join may ranAfter be read without a lock.
    orphans->joinAll(); // the worker has ended when this returns
    EXPECT_EQ(*queue, nullptr);
    EXPECT_EQ(ranAfter, (std::vector<int>{0, 1, 2}));
}

} // namespace
