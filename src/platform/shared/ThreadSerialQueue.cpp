#include "platform/shared/ThreadSerialQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace lumeno::platform {

struct ThreadSerialQueue::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;

    // Drains every task, including the ones added after the queue began to
    // stop: callers were promised that each enqueued task runs.
    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !tasks.empty(); });
            if (tasks.empty()) {
                return;
            }
            auto task = std::move(tasks.front());
            tasks.pop_front();
            lock.unlock();
            task();
            task = nullptr; // release captures before taking the lock again
            lock.lock();
        }
    }
};

ThreadSerialQueue::ThreadSerialQueue(std::string label, QualityOfService qos,
                                     std::shared_ptr<OrphanedWorkers> orphans)
    : queueLabel(std::move(label)), qos(qos), state(std::make_shared<State>()), orphans(std::move(orphans))
{
    worker = std::thread([state = state] { state->run(); });
}

ThreadSerialQueue::~ThreadSerialQueue()
{
    {
        std::lock_guard lock(state->mutex);
        state->stopping = true;
    }
    state->wake.notify_one();
    if (worker.get_id() == std::this_thread::get_id()) {
        // Still inside the task that destroys the queue: this thread ends
        // once the queue's remaining tasks have run.
        orphans->adopt(std::move(worker));
    } else {
        worker.join();
    }
}

void ThreadSerialQueue::async(std::function<void()> task)
{
    // Once the task is queued it may destroy this queue, so nothing after the
    // push may touch `this`; notifying under the lock keeps it that way.
    State& shared = *state;
    std::lock_guard lock(shared.mutex);
    shared.tasks.push_back(std::move(task));
    shared.wake.notify_one();
}

} // namespace lumeno::platform
