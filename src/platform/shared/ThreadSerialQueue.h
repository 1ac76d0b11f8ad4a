#pragma once

#include "platform/SerialQueue.h"

#include <memory>
#include <thread>

namespace lumeno::platform {

// A serial queue backed by one worker thread. It may be destroyed from inside
// one of its own tasks (the last holder of its owner can be such a task); the
// worker then finishes on its own.
class ThreadSerialQueue final : public SerialQueue {
public:
    ThreadSerialQueue(std::string label, QualityOfService qos);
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
    std::thread worker;
};

class ThreadDispatch final : public Dispatch {
public:
    std::unique_ptr<SerialQueue> makeSerialQueue(std::string label, QualityOfService qos) override
    {
        return std::make_unique<ThreadSerialQueue>(std::move(label), qos);
    }
};

} // namespace lumeno::platform
