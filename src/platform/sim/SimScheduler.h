#pragma once

#include "platform/MainQueue.h"
#include "platform/SerialQueue.h"
#include "platform/Time.h"
#include "platform/shared/OrphanedWorkers.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace lumeno::sim {

class SimSerialQueue;

// The simulated world's clock and its main thread. Time moves only when a
// test (or lumeno-sim) says so; work runs in due-time order, first come first
// served among equals, and only inside runPending() / advance().
class SimScheduler {
public:
    using TaskID = std::uint64_t;

    SimScheduler();
    ~SimScheduler();
    SimScheduler(const SimScheduler&) = delete;
    SimScheduler& operator=(const SimScheduler&) = delete;

    platform::Duration now() const { return currentTime; }

    // Main-thread work at an absolute virtual time. The returned id cancels it.
    TaskID scheduleAt(platform::Duration due, std::function<void()> work);
    void cancel(TaskID id);

    // Work handed over from any thread; it becomes due at the time it is
    // picked up.
    void post(std::function<void()> work);

    // Runs everything that is due now, including what that work queues for
    // now and the simulated serial queues' tasks. Returns how many items ran.
    std::size_t runPending();

    // Moves the clock forward by `delta`, running each item at its own due
    // time, and stops at now + delta.
    std::size_t advance(platform::Duration delta);
    std::size_t advanceTo(platform::Duration time);
    // The same, but runs at most about `mostItems` items of work (what falls
    // due at one instant runs whole). Absent when that was not enough to
    // reach now + delta, e.g. with a repeating timer over a long stretch: the
    // clock then stands at the due time of the last item that ran.
    std::optional<std::size_t> advanceWithin(platform::Duration delta, std::size_t mostItems);

    // Throws away every task not yet run, on the main queue and on the
    // simulated serial queues. Pending work can own what owns a queue (a
    // queued request holds its controller), so a world that ends with work
    // pending calls this before anything else goes.
    void dropPendingWork();

    // The due time of the earliest main-queue item, if any.
    std::optional<platform::Duration> nextDueTime();
    // Main-queue items and simulated serial-queue tasks not yet run.
    std::size_t pendingCount();

    // Blocks until another thread posted work (used with serial queues that
    // run on real threads). Returns false if nothing arrived in `timeout`.
    bool waitForPosted(std::chrono::milliseconds timeout);

    // While paused, the simulated serial queues keep their tasks: a test can
    // let main-queue work go on while a request is still "in flight".
    void setSerialQueuesPaused(bool paused) { serialQueuesPaused = paused; }

    bool isMainThread() const;
    // The serial queue whose task runs right now, if any (main thread only).
    const SimSerialQueue* currentQueue() const { return runningQueue; }

private:
    friend class SimSerialQueue;
    void attach(SimSerialQueue* queue);
    void detach(SimSerialQueue* queue);

    bool drainPosted();
    bool runSerialQueues();
    bool runOneDue(platform::Duration limit);

    struct Key {
        platform::Duration due;
        TaskID id;
        friend auto operator<=>(const Key&, const Key&) = default;
    };

    std::thread::id mainThread;
    platform::Duration currentTime{0};
    TaskID nextID = 1;
    std::map<Key, std::function<void()>> scheduled;
    std::map<TaskID, platform::Duration> dueOf;
    std::vector<SimSerialQueue*> queues;
    const SimSerialQueue* runningQueue = nullptr;
    bool serialQueuesPaused = false;

    std::mutex postedMutex;
    std::condition_variable postedArrived;
    std::deque<std::function<void()>> posted;
};

class SimMainQueue final : public platform::MainQueue {
public:
    explicit SimMainQueue(SimScheduler& scheduler) : scheduler(scheduler) {}

    void async(std::function<void()> work) override;
    void asyncAfter(platform::Duration delay, std::shared_ptr<platform::WorkItem> item) override;
    bool isMainThread() const override { return scheduler.isMainThread(); }

private:
    SimScheduler& scheduler;
};

// A serial queue of the simulated world. By default its tasks run on the main
// thread when the scheduler runs pending work, reported as "not the main
// thread" while they run. With `threaded`, it runs on a real worker thread
// instead, for tests under ThreadSanitizer.
class SimSerialQueue final : public platform::SerialQueue {
public:
    SimSerialQueue(SimScheduler& scheduler, std::string label, platform::QualityOfService qos);
    ~SimSerialQueue() override;

    void async(std::function<void()> task) override;
    const std::string& label() const override { return queueLabel; }
    platform::QualityOfService qualityOfService() const override { return qos; }

    std::size_t pendingCount() const { return tasks.size(); }

private:
    friend class SimScheduler;
    bool runNext();

    SimScheduler& scheduler;
    std::string queueLabel;
    platform::QualityOfService qos;
    std::deque<std::function<void()>> tasks;
};

class SimDispatch final : public platform::Dispatch {
public:
    explicit SimDispatch(SimScheduler& scheduler) : scheduler(scheduler) {}
    ~SimDispatch() override { orphans->joinAll(); }
    SimDispatch(const SimDispatch&) = delete;
    SimDispatch& operator=(const SimDispatch&) = delete;

    // Queues made from now on run on real worker threads.
    void setThreaded(bool value) { threaded = value; }

    std::unique_ptr<platform::SerialQueue> makeSerialQueue(std::string label,
                                                           platform::QualityOfService qos) override;

    struct Created {
        std::string label;
        platform::QualityOfService qos;
    };
    const std::vector<Created>& createdQueues() const { return created; }

private:
    SimScheduler& scheduler;
    bool threaded = false;
    std::vector<Created> created;
    std::shared_ptr<platform::OrphanedWorkers> orphans = std::make_shared<platform::OrphanedWorkers>();
};

} // namespace lumeno::sim
