#pragma once

#include <functional>
#include <memory>
#include <string>

namespace lumeno::platform {

enum class QualityOfService { userInteractive, userInitiated, defaultClass, utility, background };

// Runs its tasks one at a time, in the order they were added, off the main
// thread. Tasks that are still queued when the queue is destroyed still run:
// whoever enqueued them relies on their effects (and on their hand-back).
class SerialQueue {
public:
    virtual ~SerialQueue() = default;

    // May be called from any thread.
    virtual void async(std::function<void()> task) = 0;

    virtual const std::string& label() const = 0;
    virtual QualityOfService qualityOfService() const = 0;
};

class Dispatch {
public:
    virtual ~Dispatch() = default;

    virtual std::unique_ptr<SerialQueue> makeSerialQueue(std::string label, QualityOfService qos) = 0;
};

} // namespace lumeno::platform
