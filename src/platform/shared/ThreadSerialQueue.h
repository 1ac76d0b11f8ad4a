#pragma once

#include "platform/SerialQueue.h"
#include "platform/shared/OrphanedWorkers.h"

#include <memory>
#include <thread>

namespace lumeno::platform {

// A serial queue backed by one worker thread. It may be destroyed from inside
// one of its own tasks (the last holder of its owner can be such a task); the
// worker then finishes the queue's remaining tasks, ends, and is joined by
// whoever owns `orphans`.
class ThreadSerialQueue final : public SerialQueue {
public:
    ThreadSerialQueue(std::string label, QualityOfService qos, std::shared_ptr<OrphanedWorkers> orphans);
    ~ThreadSerialQueue() override;

    ThreadSerialQueue(const ThreadSerialQueue&) = delete;
    ThreadSerialQueue& operator=(const ThreadSerialQueue&) = delete;

    void async(std::function<void()> task) override;
    const std::string& label() const override { return queueLabel; }
    QualityOfService qualityOfService() const override { return qos; }

private:
    struct State;

    std::string queueLabel;
    QualityOfService qos;
    std::shared_ptr<State> state;
    std::shared_ptr<OrphanedWorkers> orphans;
    std::thread worker;
};

// Makes thread-backed queues; when it goes, every worker of a queue that
// was destroyed from its own task has ended.
class ThreadDispatch final : public Dispatch {
public:
    ThreadDispatch() = default;
    ~ThreadDispatch() override { orphans->joinAll(); }
    ThreadDispatch(const ThreadDispatch&) = delete;
    ThreadDispatch& operator=(const ThreadDispatch&) = delete;

    std::unique_ptr<SerialQueue> makeSerialQueue(std::string label, QualityOfService qos) override
    {
        return std::make_unique<ThreadSerialQueue>(std::move(label), qos, orphans);
    }

private:
    std::shared_ptr<OrphanedWorkers> orphans = std::make_shared<OrphanedWorkers>();
};

} // namespace lumeno::platform
