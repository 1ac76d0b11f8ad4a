#pragma once

#include "platform/Time.h"
#include "platform/WorkItem.h"

#include <functional>
#include <memory>

namespace lumeno::platform {

// The queue of work that runs on the main thread, in the order it was added.
class MainQueue {
public:
    virtual ~MainQueue() = default;

    // May be called from any thread.
    virtual void async(std::function<void()> work) = 0;

    // Main thread only. Runs `item` once `delay` has passed, unless it is
    // cancelled first.
    virtual void asyncAfter(Duration delay, std::shared_ptr<WorkItem> item) = 0;

    // True when the caller runs on the main thread (and, in the simulation,
    // not inside a serial queue's task).
    virtual bool isMainThread() const = 0;
};

// Entry points that the platform calls on the main thread check it here: a
// call from elsewhere is a programming error that would race with the rest
// of the program, so it stops the process at once.
void requireMainThread(const MainQueue& queue, const char* where);

} // namespace lumeno::platform
