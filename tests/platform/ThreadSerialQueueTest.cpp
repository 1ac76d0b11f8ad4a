#include "platform/shared/ThreadSerialQueue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using lumeno::platform::QualityOfService;
using lumeno::platform::ThreadSerialQueue;

TEST(ThreadSerialQueue, RunsEveryTaskInOrderOnOneOtherThread)
{
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    {
        ThreadSerialQueue queue("org.lumeno.test", QualityOfService::userInteractive);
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

TEST(ThreadSerialQueue, MayBeDestroyedFromItsOwnTask)
{
    auto queue = std::make_shared<std::unique_ptr<ThreadSerialQueue>>(
        std::make_unique<ThreadSerialQueue>("q", QualityOfService::utility));
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    (*queue)->async([queue, &mutex, &done, &finished] {
        queue->reset();
        std::lock_guard lock(mutex);
        finished = true;
        done.notify_one();
    });
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
    EXPECT_EQ(*queue, nullptr);
}

} // namespace
